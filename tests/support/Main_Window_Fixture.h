#pragma once

#include "app/Show_Window.h"
#include "app/UVelmoraFirmWare.h"
#include "language/Language_File.h"
#include "support/Files.h"
#include "support/Recording_Messenger.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The main window over a program directory of its own that holds the configuration
// "Plant", for tests of the windows it makes on request.
class Main_Window_Fixture : public ::testing::Test
{
protected:
    Main_Window_Fixture() { QDir(dir.path()).mkpath("PROJECTS/Plant/bin"); }

    // Runs the developer command on the main window; `act` runs once the window is up.
    // What the command writes for its user lands in `usage`.
    int Show(const QStringList &arguments, std::function<void()> act = {})
    {
        if (act)
            QTimer::singleShot(0, main.get(), act);
        QTextStream err(&usage);
        return Show_Window::Run(*main, arguments, messages, err);
    }

    // Changes to the language `name`, whose file holds `lines`.
    void Change_Language_To(const QString &name, const QByteArray &lines)
    {
        Write_File(dir.filePath("LANGUAGE/" + name + ".lng"), lines);
        Program_State &state = main->State();
        state.Language = name;
        Language_File::Load_Language(state.Language_Dir, state.Language, state.Texts);
        main->Change_Language();
    }

    QTemporaryDir dir;
    Recording_Messenger messages;
    std::unique_ptr<TFVelmoraFirmWare> main =
        std::make_unique<TFVelmoraFirmWare>(dir.path(), messages);
    QString usage;
};
