#pragma once

#include "common/Program_State.h"
#include "support/Recording_Messenger.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program state over a temporary directory with the English texts and the
// configuration "A" active, built before any window of the test, as the program does.
class Active_Configuration : public ::testing::Test
{
protected:
    Active_Configuration()
    {
        state.Texts.Build_English();
        QDir(dir.path()).mkpath("PROJECTS/A/bin");
        state.Activate_Configuration("A");
    }

    QTemporaryDir dir;
    Program_State state{dir.path()};
    Recording_Messenger messages;
};
