#pragma once

#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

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

// A repeating countdown: calls its handler each time its interval has
// passed, until stopped. The main window's update check runs on one, so a
// test can see whether it was started, kept or stopped, and fire it.
class Countdown {
public:
    virtual ~Countdown() = default;
    virtual void Set_Handler(std::function<void()> handler) = 0;
    virtual void Set_Interval(int ms) = 0;
    virtual int Interval() const = 0;
    // Counts a whole interval from now, also when already running.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Is_Running() const = 0;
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

// QTimer.
class Timer_Countdown final : public Countdown {
public:
    Timer_Countdown();
    void Set_Handler(std::function<void()> handler) override;
    void Set_Interval(int ms) override { timer_.setInterval(ms); }
    int Interval() const override { return timer_.interval(); }
    void Start() override { timer_.start(); }
    void Stop() override { timer_.stop(); }
    bool Is_Running() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> handler_;
};

}  // namespace kt
