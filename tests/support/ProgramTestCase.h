#pragma once

#include "tests/support/StartedProgram.h"

#include <QObject>
#include <memory>

class frmMain;

// The base of the window tests: every test function runs on a program freshly started as
// StartedProgram starts it, closed again once the function is done.
class ProgramTestCase : public QObject {
    Q_OBJECT
protected:
    frmMain* frame() const { return m_program->main(); }
    FakeDesktop& desktop() const { return m_program->desktop; }

private slots:
    void init();
    void cleanup();

private:
    std::unique_ptr<StartedProgram> m_program;
};
