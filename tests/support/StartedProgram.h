#pragma once

#include "tests/support/FakeDesktop.h"

#include <QTemporaryDir>

class frmMain;

// The program as start-up leaves it, with its executable placed in a temporary folder
// (so the settings file lies there) and every modal or process-level effect faked.
// Destroying it closes the main window and its documents.
class StartedProgram {
public:
    // settings: the content of the settings file before start-up, or a null array for
    // none at all.
    explicit StartedProgram(const QByteArray& settings = QByteArray());
    // The program started as if from the executable path given, in a folder the test laid
    // out itself.
    explicit StartedProgram(const QString& executable);
    ~StartedProgram();

    frmMain* main() const;
    // The settings file beside the executable.
    QString settingsPath() const;
    QByteArray settingsFile() const;

    FakeDesktop desktop;

private:
    void start();

    QTemporaryDir m_folder;
    QString m_executable;
};
