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
    ~StartedProgram();

    frmMain* main() const;
    QString settingsPath() const;
    QByteArray settingsFile() const;

    FakeDesktop desktop;

private:
    QTemporaryDir m_folder;
};
