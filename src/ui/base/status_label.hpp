#pragma once

#include <QLabel>
#include <QString>

namespace kt {

// A one-line status of a panel: a text longer than the line is cut with an
// ellipsis (again whenever the label is resized), the whole text stays in
// Full_Text(). A problem shows in red; a palette rather than a style sheet
// keeps the label's font and the window's look.
class Status_Label : public QLabel {
    Q_OBJECT
public:
    explicit Status_Label(QWidget* parent = nullptr);

    void Set_Status(const QString& text);
    const QString& Full_Text() const { return full_text_; }
    void Show_As_Problem(bool problem);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString full_text_;
};

}  // namespace kt
