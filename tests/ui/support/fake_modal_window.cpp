#include "support/fake_modal_window.hpp"

namespace kt::test {

int Fake_Modal_Window::Show_Modal() {
    ++show_count;
    if (log_ != nullptr) log_->append(name_ + QStringLiteral(".Show_Modal"));
    if (on_show) on_show();
    if (results.empty()) return QDialog::Rejected;
    const int result = results.front();
    results.pop_front();
    return result;
}

void Fake_Modal_Window::Apply_Texts() {
    ++set_lang_count;
    if (log_ != nullptr) log_->append(name_ + QStringLiteral(".Apply_Texts"));
}

}  // namespace kt::test
