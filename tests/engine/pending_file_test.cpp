/*
 * Checks that output collected in a temporary file beside its target replaces that target only on
 * a commit, with no leftover in the folder. The tests open a PendingFile on a path in a temporary
 * folder, write to it, then commit it or let it go out of scope, and compare the target's bytes
 * and the folder listing. The last test drives the engine's own save functions instead, twice on
 * one path, to see which permission bits survive a replacement.
 */
#include "pending_file.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "image_file.h"
#include "kit_files.h"
#include "kit_image.h"
#include "tools.h"
#include "zzlib.h"

using norvane::PendingFile;

namespace {
    // Sets the process's umask for one test and puts the old one back.
    class ScopedUmask
    {
    public:
        // umask returns the previous mask as it sets the new one, so this one call both applies
        // the change and saves what the destructor restores.
        explicit ScopedUmask( const mode_t mask ) : _old( ::umask( mask ) ) {}
        ScopedUmask( const ScopedUmask & ) = delete;
        ScopedUmask & operator=( const ScopedUmask & ) = delete;
        ~ScopedUmask() { ::umask( _old ); }

    private:
        mode_t _old;
    };

    mode_t permissionsOf( const std::string & path )
    {
        struct stat status
        {};
        EXPECT_EQ( ::stat( path.c_str(), &status ), 0 ) << path;
        // st_mode also holds the file type; the mask keeps the nine permission bits, so the result
        // compares directly with values such as 0640.
        return status.st_mode & 0777;
    }

    std::string folderOf( const std::string & path )
    {
        // A path without a slash comes back whole, because rfind then gives npos.
        return path.substr( 0, path.rfind( '/' ) );
    }

    bool writeText( PendingFile & file, const std::string & text )
    {
        return file.write( text.data(), text.size() );
    }
} // namespace

TEST( PendingFile, TwoWritersOfOneTargetUseTheirOwnFilesAndTheLastCommitWins )
{
    kit::TempDir dir;
    const std::string target = dir.file( "save.sav" );
    ASSERT_TRUE( kit::writeTextFile( target, "old" ) );

    PendingFile first( target );
    PendingFile second( target );
    ASSERT_TRUE( first.isOpen() );
    ASSERT_TRUE( second.isOpen() );
    EXPECT_NE( first.temporaryPath(), second.temporaryPath() );
    EXPECT_EQ( folderOf( first.temporaryPath() ), dir.path() );
    EXPECT_EQ( folderOf( second.temporaryPath() ), dir.path() );

    ASSERT_TRUE( writeText( first, "first" ) );
    ASSERT_TRUE( writeText( second, "second" ) );
    // Until a commit the target is the old file.
    EXPECT_EQ( kit::readFile( target ), kit::bytes( "old" ) );

    ASSERT_TRUE( second.commit() );
    // Committing in the reverse of the opening order shows that the commit order decides: the
    // writer opened first supplies the final content.
    ASSERT_TRUE( first.commit() );
    EXPECT_EQ( kit::readFile( target ), kit::bytes( "first" ) );
    EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{ "save.sav" } );
}

TEST( PendingFile, AnUncommittedFileLeavesTheTargetAndNothingElse )
{
    kit::TempDir dir;
    const std::string target = dir.file( "save.sav" );
    ASSERT_TRUE( kit::writeTextFile( target, "old" ) );
    {
        PendingFile file( target );
        ASSERT_TRUE( writeText( file, "half of a save" ) );
    }
    EXPECT_EQ( kit::readFile( target ), kit::bytes( "old" ) );
    EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{ "save.sav" } );

    // A write that failed makes the commit fail as well.
    PendingFile file( target );
    ASSERT_TRUE( file.isOpen() );
    {
        // The limit of 4 bytes stays in force across the commit, since buffered output may reach
        // the disk only there. The result of writing the 65536 bytes is therefore not checked,
        // only the commit's.
        kit::FileSizeLimit full( 4 );
        std::string big( 1 << 16, 'x' );
        writeText( file, big );
        EXPECT_FALSE( file.commit() );
    }
    EXPECT_EQ( kit::readFile( target ), kit::bytes( "old" ) );
    EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{ "save.sav" } );
}

TEST( PendingFile, NoFileInAMissingFolder )
{
    kit::TempDir dir;
    PendingFile file( dir.file( "missing/save.sav" ) );
    EXPECT_FALSE( file.isOpen() );
    EXPECT_EQ( file.stream(), nullptr );
    EXPECT_TRUE( file.temporaryPath().empty() );
    EXPECT_FALSE( writeText( file, "x" ) );
    EXPECT_FALSE( file.commit() );
}

// Every writer of the engine replaces a file through the same temporary file, so each keeps the replaced file's
// permission bits and gives a new file the usual mode.
TEST( PendingFile, EveryWriterKeepsTheModeOfTheFileItReplaces )
{
    struct Writer
    {
        const char * name;
        const char * file;
        std::function<bool( const std::string & )> write;
    };
    ZStreamFile block;
    block << 12345;
    const norvane::Image picture = kit::makeImage( 2, 1, { 14, 15 }, { 0, 1 } );
    const std::vector<Writer> writers = {
        { "SaveMemToFile", "data.bin", []( const std::string & path ) { return SaveMemToFile( kit::bytes( "abc" ), path ); } },
        { "ZStreamFile::write", "save.sav", [&block]( const std::string & path ) { return block.write( path ); } },
        { "ZStreamFile::write append", "save.sav", [&block]( const std::string & path ) { return block.write( path, true ); } },
        { "Save PNG", "shot.png", [&picture]( const std::string & path ) { return norvane::Save( picture, path ); } },
        { "Save BMP", "shot.bmp", [&picture]( const std::string & path ) { return norvane::Save( picture, path ); } },
    };

    // A file made with the usual 0666 comes out as 0640 under this mask, since 0666 & ~027 is
    // 0640.
    const ScopedUmask umask( 027 );
    for ( const Writer & writer : writers ) {
        // 0664 has a group write bit that the mask would remove, so keeping it takes more than
        // creating the file with that mode. 0400 makes the target read-only, yet a rename can
        // still replace it, because that depends on the folder's permissions.
        for ( const mode_t mode : { mode_t{ 0600 }, mode_t{ 0664 }, mode_t{ 0400 } } ) {
            kit::TempDir dir;
            const std::string path = dir.file( writer.file );
            ASSERT_TRUE( writer.write( path ) ) << writer.name;
            ASSERT_EQ( ::chmod( path.c_str(), mode ), 0 );

            ASSERT_TRUE( writer.write( path ) ) << writer.name;
            EXPECT_EQ( permissionsOf( path ), mode ) << writer.name << " over " << std::oct << mode;
            EXPECT_EQ( kit::listFolder( dir.path() ), std::vector<std::string>{ writer.file } ) << writer.name;
        }

        // A new folder, so there is no earlier file whose mode could be taken over.
        kit::TempDir dir;
        const std::string path = dir.file( writer.file );
        ASSERT_TRUE( writer.write( path ) ) << writer.name;
        EXPECT_EQ( permissionsOf( path ), mode_t{ 0640 } ) << writer.name << ": a new file";
    }
}
