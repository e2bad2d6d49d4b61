#pragma once

#include "ui/base/file_chooser.hpp"

#include <QStringList>

#include <deque>

namespace kt::test {

// Answers file questions from a queue (cancel once it is empty) and records
// the captions asked with.
class Fake_File_Chooser final : public File_Chooser {
public:
    QString Open_File(QWidget*, const QString& caption, const QString&) override
    {
        captions.append(caption);
        if (answers.empty()) return {};
        const QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    QStringList captions;
};

}  // namespace kt::test
