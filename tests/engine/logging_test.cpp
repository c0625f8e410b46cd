/*
 * Checks which debug areas a mask switches on, how an error line is laid out, how collectors hold
 * back a thread's lines, and the text support switch. The mask and the switch outlive a test, so a
 * test that changes one puts it back. The output tests start a stderr capture, write, then read
 * it, and that read also ends the capture.
 */
#include "logging.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace
{
    // Restores the process-wide debug mask that a test changed.
    class DebugMaskGuard
    {
    public:
        DebugMaskGuard()
            : _saved( Logging::GetDebugLevel() )
        {}
        // Runs even when a failed ASSERT leaves the test early, so the next test starts from the
        // old mask.
        ~DebugMaskGuard() { Logging::SetDebugLevel( _saved ); }

    private:
        int _saved;
    };
}

TEST( Logging, InitialMaskEnablesEveryAreaButDevelAtLevelThree )
{
    DebugMaskGuard guard;
    // 0x3FFC sets bits 2 to 13. Bits 14 and 15, the DBG_DEVEL pair, stay clear, so even its level
    // 1 is off.
    Logging::SetDebugLevel( 0x3FFC );
    EXPECT_TRUE( IS_DEBUG( DBG_BATTLE, 3 ) );
    EXPECT_TRUE( IS_DEBUG( DBG_ENGINE, 3 ) );
    EXPECT_TRUE( IS_DEBUG( DBG_OTHER, 3 ) );
    EXPECT_FALSE( IS_DEBUG( DBG_DEVEL, 1 ) );
}

TEST( Logging, EachAreaReadsItsOwnTwoBits )
{
    DebugMaskGuard guard;
    // 0x4000 is bit 14 alone, which reads as 1 in the DBG_DEVEL pair: level 1 passes, level 2 does
    // not.
    Logging::SetDebugLevel( 0x4000 );
    EXPECT_TRUE( IS_DEBUG( DBG_DEVEL, 1 ) );
    EXPECT_FALSE( IS_DEBUG( DBG_DEVEL, 2 ) );
    EXPECT_FALSE( IS_DEBUG( DBG_OTHER, 1 ) );

    Logging::SetDebugLevel( 0x1000 );
    EXPECT_TRUE( IS_DEBUG( DBG_OTHER, 1 ) );
    EXPECT_FALSE( IS_DEBUG( DBG_GAME, 1 ) );
}

TEST( Logging, OptionNameIsTheFirstAreaPresent )
{
    EXPECT_STREQ( Logging::GetDebugOptionName( 0x00C0 ), "DBG_BATTLE" );
    // Both the 0x000C and the 0x00C0 pair are set here, and the lower one gives the name.
    EXPECT_STREQ( Logging::GetDebugOptionName( 0x00CC ), "DBG_ENGINE" );
    EXPECT_STREQ( Logging::GetDebugOptionName( 0xC000 ), "DBG_DEVEL" );
    // The lowest two bits belong to no named area, and the result is then an empty string, not
    // null.
    EXPECT_STREQ( Logging::GetDebugOptionName( 0x0003 ), "" );
}

TEST( Logging, ErrorLineHasTimeTagFunctionAndMessage )
{
    testing::internal::CaptureStderr();
    Logging::writeErrorLine( "open", "some/path" );
    const std::string line = testing::internal::GetCapturedStderr();

    // The clock may have moved on since the line was written, so only the length is checked, not
    // the text.
    const std::string time = Logging::GetTimeString();
    EXPECT_LE( time.size(), 12u );
    const std::string tail = ": [ERROR]\topen:  some/path\n";
    // Sizes are unsigned: with a shorter line the subtraction below would wrap and substr would
    // throw.
    ASSERT_GE( line.size(), tail.size() );
    EXPECT_EQ( line.substr( line.size() - tail.size() ), tail );
    EXPECT_LE( line.size() - tail.size(), 12u );
    EXPECT_EQ( line.find( '\n' ), line.size() - 1 );
}

TEST( Logging, ErrorLogMacroNamesTheReportingFunction )
{
    testing::internal::CaptureStderr();
    // GoogleTest turns each TEST body into a method called TestBody, which is the function name
    // expected in the line.
    ERROR_LOG( "value " << 42 );
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_NE( line.find( ": [ERROR]\tTestBody:  value 42\n" ), std::string::npos ) << line;
}

// A collector takes its thread's lines until it stops, the innermost of nested ones first; what it still holds is
// written when it goes, and another thread's lines are never taken.
TEST( Logging, ACollectorTakesItsThreadsLinesAndWritesWhatItStillHolds )
{
    testing::internal::CaptureStderr();
    std::string taken;
    std::string innerTaken;
    {
        Logging::ErrorLineCollector outer;
        Logging::writeErrorLine( "f", "first" );
        {
            Logging::ErrorLineCollector inner;
            Logging::writeErrorLine( "g", "inner" );
            innerTaken = inner.take();
            Logging::writeErrorLine( "g", "dropped" );
            inner.discard();
        }
        std::thread other( [] { Logging::writeErrorLine( "h", "from another thread" ); } );
        other.join();
        Logging::writeErrorLine( "f", "second" );
        // Taking joins the held messages with "; ", without tag or function name, and empties the
        // collector, so only "kept" is left for its destructor to write.
        taken = outer.take();
        Logging::writeErrorLine( "f", "kept" );
    }
    EXPECT_EQ( innerTaken, "inner" );
    EXPECT_EQ( taken, "first; second" );
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE( said.find( ": [ERROR]\th:  from another thread\n" ), std::string::npos ) << said;
    EXPECT_NE( said.find( ": [ERROR]\tf:  kept\n" ), std::string::npos ) << said;
    EXPECT_EQ( said.find( "dropped" ), std::string::npos ) << said;
    EXPECT_EQ( said.find( "first" ), std::string::npos ) << said;

    // After stop() the thread's lines are written at once, while the collector still lives.
    testing::internal::CaptureStderr();
    {
        Logging::ErrorLineCollector collector;
        Logging::writeErrorLine( "f", "held" );
        collector.stop();
        Logging::writeErrorLine( "f", "direct" );
        // Reading ends this capture while the collector still holds its line. The new capture
        // below therefore sees only what the destructor writes.
        said = testing::internal::GetCapturedStderr();
        EXPECT_NE( said.find( "direct" ), std::string::npos ) << said;
        EXPECT_EQ( said.find( "held" ), std::string::npos ) << said;
        testing::internal::CaptureStderr();
    }
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE( said.find( "f:  held\n" ), std::string::npos ) << said;
}

TEST( Logging, TextSupportModeSwitches )
{
    EXPECT_FALSE( Logging::isTextSupportModeEnabled() );
    Logging::setTextSupportMode( true );
    EXPECT_TRUE( Logging::isTextSupportModeEnabled() );
    Logging::setTextSupportMode( false );
}
