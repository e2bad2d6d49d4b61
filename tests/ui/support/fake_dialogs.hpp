#pragma once

#include "ui/base/ports.hpp"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <vector>

namespace kt::test {

// Records every message box a window shows and answers questions from a
// queue (No once the queue is empty).
class Fake_Dialogs final : public Dialogs {
public:
    enum class Kind { Error, Question };
    struct Shown {
        Kind kind;
        QString text;
    };

    void Error(QWidget* parent, const QString& text) override;
    bool Ask_Yes_No(QWidget* parent, const QString& text) override;

    std::vector<Shown> shown;
    std::deque<bool> answers;

    QStringList Texts() const;
    QStringList Errors() const;
    QStringList Questions() const;
};

// Records every address the program asks to open.
class Fake_Url_Opener final : public Url_Opener {
public:
    void Open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Answers each "open file" question with the next queued path (the empty
// text, as a cancel, once the queue is empty) and records what was asked.
class Fake_File_Chooser final : public File_Chooser {
public:
    struct Asked {
        QString caption;
        QString filter;
    };
    QString Open_File(QWidget*, const QString& caption, const QString& filter) override {
        asked.push_back({caption, filter});
        if (paths.empty()) return {};
        QString path = paths.front();
        paths.pop_front();
        return path;
    }
    // Answers from the same queue of scripted paths; `suggested` is noted.
    QString Save_File(QWidget* parent, const QString& caption, const QString& suggested,
                      const QString& filter) override {
        suggestions.push_back(suggested);
        return Open_File(parent, caption, filter);
    }

    std::vector<Asked> asked;
    std::vector<QString> suggestions;  // what Save_File offered
    std::deque<QString> paths;
};

}  // namespace kt::test
