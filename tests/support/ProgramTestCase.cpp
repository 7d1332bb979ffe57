/*
 * Gives each test function a program of its own, destroyed afterwards.
 */
#include "tests/support/ProgramTestCase.h"

void ProgramTestCase::init()
{
    m_program = std::make_unique<StartedProgram>();
}

void ProgramTestCase::cleanup()
{
    m_program.reset();
}
