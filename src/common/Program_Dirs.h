#pragma once

#include <QList>
#include <QString>

// Where the program finds what it ships and keeps what the user makes. A copy in a
// directory the user may write keeps everything beside the executable (a portable
// copy). An installed copy, or one in a directory the user may not write, keeps the
// user's files in the user's data directory and reads the language files it ships
// under the user's own; it never writes where it was installed. A copy counts as
// installed when both its shared files and its private libraries lie beside bin.
struct Program_Dirs
{
    enum class Layout
    {
        Portable,
        Per_User,
    };

    Layout layout = Layout::Portable;
    QString program_dir; // the executable's directory; the updater lies beside it
    // Velmora.xml, Ethernet_Update.xml, MASTER, PROJECTS and the user's LANGUAGE.
    QString data_dir;
    QString shipped_language_dir; // read under the user's LANGUAGE; empty when portable
    QString library_dir;          // where the discovery library is looked for

    // Everything in `program_dir`.
    static Program_Dirs Portable(const QString &program_dir);
    // The layout for an executable in `program_dir`; `user_data_dir` is the user's data
    // directory, used when the program directory is no place for the user's files.
    static Program_Dirs Decide(const QString &program_dir, const QString &user_data_dir);
    static Program_Dirs Decide(const QString &program_dir, const QString &user_data_dir,
                               bool program_dir_writable);
    // The layout of the running executable.
    static Program_Dirs Of_This_Program();
    // The user's data directory, always an absolute path. Names the application
    // "swt4410", so that every executable of the program finds the same directory.
    static QString User_Data_Dir();

    // Whether the current user may create files in `dir`.
    static bool Is_Writable(const QString &dir);
    // Where an installation keeps what it ships beside an executable in `program_dir`.
    static QString Installed_Data_Dir(const QString &program_dir);
    static QString Installed_Library_Dir(const QString &program_dir);

    // The discovery library OPC_UA_Search, without the platform's prefix and suffix.
    QString Discovery_Library() const;

    struct Entry
    {
        QString what;
        QString path;
    };
    // Each directory in use with what it holds, as the About box lists them.
    QList<Entry> In_Use() const;
    // The same as text, one directory a line, for the command line's help.
    QString Text() const;
};
