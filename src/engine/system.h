// The program's thin layer over the operating system: path joining and
// splitting, the per-user configuration and data folders, directory creation
// and file deletion, the command-line option parser, local calendar time, and
// file and directory tests. Every file test and directory listing first
// resolves its path component by component against the entries as stored,
// ignoring letter case, so data sets copied from case-insensitive media work.
// The path separator is "/". No function here keeps state of its own.
#pragma once

#include <ctime>
#include <list>
#include <string>

namespace System {
    std::string ConcatePath( const std::string & a, const std::string & b );
    std::string GetDirname( const std::string & path );
    std::string GetBasename( const std::string & path );

    // The per-user folders of the program `name`: HOME + "/." + name, else APPDATA + "/" + name,
    // else SDL's preference path; not created here. A variable that is set but empty counts as
    // unset. Empty when no location is known.
    std::string GetConfigDirectory( const std::string & name );
    std::string GetDataDirectory( const std::string & name );
    std::list<std::string> GetOSSpecificDirectories();

    int MakeDirectory( const std::string & path );
    int Unlink( const std::string & path );
    std::string FileNameToUTF8( const std::string & name );
    bool isEmbededDevice();

    int GetCommandOptions( int argc, char * const argv[], const char * optionString );
    char * GetOptionsArgument();

    tm GetTM( time_t time );

    bool GetCaseInsensitivePath( const std::string & path, std::string & corrected );
    bool IsFile( const std::string & path, bool writable = false );
    bool IsDirectory( const std::string & path, bool writable = false );
} // namespace System

class ListFiles : public std::list<std::string>
{
public:
    void Append( const ListFiles & other );
    void ReadDir( const std::string & directory, const std::string & filter = "", bool sensitive = true );
    void FindFileInDir( const std::string & directory, const std::string & name, bool sensitive );

    static bool IsEmpty( const std::string & directory, const std::string & filter = "", bool sensitive = true );
};

class ListDirs : public std::list<std::string>
{
public:
    void Append( const std::list<std::string> & dirs );
};
