#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace kt {

// Message boxes as the windows need them. Windows talk to this port only, so
// tests can record what was shown and answer questions from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Error box: error icon, one OK button.
    virtual void Error(QWidget* parent, const QString& text) = 0;

    // Question box: question icon, Yes and No buttons. True for Yes.
    virtual bool Ask_Yes_No(QWidget* parent, const QString& text) = 0;
};

// Opens a web address in the user's default browser.
class Url_Opener {
public:
    virtual ~Url_Opener() = default;
    virtual void Open(const QUrl& url) = 0;
};

// The "open file" question: the path the user chose, or the empty text when
// the user cancelled. `filter` lists the file kinds as QFileDialog spells
// them ("DBC files (*.dbc);;All files (*)").
class File_Chooser {
public:
    virtual ~File_Chooser() = default;
    virtual QString Open_File(QWidget* parent, const QString& caption, const QString& filter) = 0;
    // The file to write: `suggested` is the name offered first; empty when
    // the user cancels.
    virtual QString Save_File(QWidget* parent, const QString& caption, const QString& suggested,
                              const QString& filter) = 0;
};

// QMessageBox. The box's caption is the caption of the parent's window, or
// the software code when there is none.
class Message_Box_Dialogs final : public Dialogs {
public:
    void Error(QWidget* parent, const QString& text) override;
    bool Ask_Yes_No(QWidget* parent, const QString& text) override;
};

// QDesktopServices::openUrl.
class Desktop_Url_Opener final : public Url_Opener {
public:
    void Open(const QUrl& url) override;
};

// QFileDialog::getOpenFileName and getSaveFileName.
class Qt_File_Chooser final : public File_Chooser {
public:
    QString Open_File(QWidget* parent, const QString& caption, const QString& filter) override;
    QString Save_File(QWidget* parent, const QString& caption, const QString& suggested,
                      const QString& filter) override;
};

}  // namespace kt
