#pragma once

#include "core/tables/row_operations.hpp"

#include <QString>
#include <QStringList>

#include <vector>

namespace kt::test {

// Records what a row operation showed and answers its questions from a
// queue (No once the queue is empty).
class Scripted_Row_Prompts final : public Row_Prompts {
public:
    std::vector<bool> answers;
    QStringList errors;
    QStringList questions;

    bool Ask_Yes_No(const QString& text) override {
        questions.append(text);
        const bool answer = answers.empty() ? false : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
    }
    void Show_Error(const QString& text) override { errors.append(text); }
};

}  // namespace kt::test
