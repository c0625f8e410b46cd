// The test build's hooks of the program (see norvane_test_hooks.h).
//
// The script is plain text, one item a line; blank lines and lines starting with "#" are skipped. A step is a wait
// line followed by the input lines played once the wait is met; input lines before the first wait play at once.
//
//   wait [BUDGET] mode N      the game-mode loop entered mode N
//   wait [BUDGET] text WORDS  a line written to standard error (the text-support listing) contains WORDS
//   wait [BUDGET] polls N     N input polls passed
//
// A wait counts only what happens after the previous step's input was played. BUDGET is the number of polls it may
// take (20000 when not given). Input, one item per poll unless told:
//
//   key [shift+|ctrl+|alt+]KEY   KEY pressed and released; KEY is a key name ("Escape", "Return", "F4", "X") or a
//                                decimal key code
//   text WORDS                   each character as a key stroke, one poll each
//   click X Y [BUTTON]           pointer to (X, Y) and the button pressed, released in the next poll
//   press X Y [BUTTON]           pointer to (X, Y) and the button pressed
//   release X Y [BUTTON]         the button released at (X, Y)
//   move X Y                     pointer to (X, Y)
//   wheel N                      the wheel turned N steps (positive away from the user)
//   close                        a request to close the window
//   signal INT|TERM              SIGINT or SIGTERM raised in the program, as the poll's own events are handed out:
//                                the program sees it as one that came from outside between two polls
//
// BUTTON is "left" (the default), "middle" or "right". Events are pushed into SDL's queue, so they pass the input's
// global filters as real ones do. Once the last step played, the program has one default budget of polls to end.
#ifdef NORVANE_TEST_HOOKS

#include "norvane_test_hooks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <signal.h>

#include <SDL_events.h>
#include <SDL_keyboard.h>

#include "campaign_savedata.h"
#include "color.h"
#include "game_delays.h"
#include "game_highscores.h"
#include "game_io.h"
#include "game_over.h"
#include "kingdom.h"
#include "localevent.h"
#include "logging.h"
#include "players.h"
#include "puzzle.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "system.h"
#include "tools.h"
#include "world.h"

namespace {
    constexpr long defaultPollBudget = 20000;

    const char * variable( const char * name )
    {
        const char * value = std::getenv( name );
        return ( value != nullptr && *value != '\0' ) ? value : nullptr;
    }

    bool parseLong( const std::string & text, long & value )
    {
        if ( text.empty() ) {
            return false;
        }
        char * end = nullptr;
        value = std::strtol( text.c_str(), &end, 10 );
        return end != nullptr && *end == '\0';
    }

    using Poll = std::vector<SDL_Event>;

    SDL_Event keyEvent( const uint32_t type, const SDL_Keycode key, const uint16_t modifiers )
    {
        SDL_Event event{};
        event.type = type;
        event.key.state = ( type == SDL_KEYDOWN ) ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey( key );
        event.key.keysym.mod = modifiers;
        return event;
    }

    // A signal travels in the script as an event of a type the program never queues, and is raised instead of pushed.
    constexpr uint32_t scriptSignalEventType = SDL_LASTEVENT - 1;

    SDL_Event signalEvent( const int signal )
    {
        SDL_Event event{};
        event.type = scriptSignalEventType;
        event.user.code = signal;
        return event;
    }

    Poll keyStroke( const SDL_Keycode key, const uint16_t modifiers )
    {
        return { keyEvent( SDL_KEYDOWN, key, modifiers ), keyEvent( SDL_KEYUP, key, modifiers ) };
    }

    SDL_Event motionEvent( const int32_t x, const int32_t y )
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    SDL_Event buttonEvent( const uint32_t type, const uint8_t button, const int32_t x, const int32_t y )
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.state = ( type == SDL_MOUSEBUTTONDOWN ) ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    struct Step
    {
        enum class Wait
        {
            NOTHING,
            MODE,
            TEXT,
            POLLS
        };

        int line{ 0 };
        std::string source;
        Wait wait{ Wait::NOTHING };
        long number{ 0 };
        std::string text;
        long budget{ defaultPollBudget };
        std::vector<Poll> input;
    };

    // Parses one input line into its polls; false for a line that is not input.
    bool parseInput( const std::string & command, std::istringstream & rest, std::vector<Poll> & polls )
    {
        const auto readButton = [&rest]( uint8_t & button ) {
            std::string name;
            if ( !( rest >> name ) || name == "left" ) {
                button = SDL_BUTTON_LEFT;
                return true;
            }
            if ( name == "middle" ) {
                button = SDL_BUTTON_MIDDLE;
                return true;
            }
            if ( name == "right" ) {
                button = SDL_BUTTON_RIGHT;
                return true;
            }
            return false;
        };

        if ( command == "key" ) {
            std::string name;
            if ( !( rest >> name ) ) {
                return false;
            }
            uint16_t modifiers = 0;
            const std::pair<const char *, uint16_t> prefixes[] = { { "shift+", KMOD_LSHIFT },
                                                                   { "ctrl+", KMOD_LCTRL },
                                                                   { "alt+", KMOD_LALT } };
            for ( bool found = true; found; ) {
                found = false;
                for ( const auto & [prefix, bit] : prefixes ) {
                    const std::string text( prefix );
                    if ( name.size() > text.size() && name.compare( 0, text.size(), text ) == 0 ) {
                        modifiers |= bit;
                        name.erase( 0, text.size() );
                        found = true;
                    }
                }
            }
            long code = 0;
            const SDL_Keycode key = parseLong( name, code ) ? static_cast<SDL_Keycode>( code ) : SDL_GetKeyFromName( name.c_str() );
            if ( key == SDLK_UNKNOWN ) {
                return false;
            }
            polls.push_back( keyStroke( key, modifiers ) );
            return true;
        }
        if ( command == "text" ) {
            std::string words;
            std::getline( rest >> std::ws, words );
            if ( words.empty() ) {
                return false;
            }
            for ( const char letter : words ) {
                const bool capital = letter >= 'A' && letter <= 'Z';
                const SDL_Keycode key = capital ? static_cast<SDL_Keycode>( letter - 'A' + 'a' )
                                                : static_cast<SDL_Keycode>( static_cast<unsigned char>( letter ) );
                polls.push_back( keyStroke( key, capital ? KMOD_LSHIFT : 0 ) );
            }
            return true;
        }
        if ( command == "click" || command == "press" || command == "release" ) {
            int32_t x = 0;
            int32_t y = 0;
            uint8_t button = SDL_BUTTON_LEFT;
            if ( !( rest >> x >> y ) || !readButton( button ) ) {
                return false;
            }
            if ( command != "release" ) {
                polls.push_back( { motionEvent( x, y ), buttonEvent( SDL_MOUSEBUTTONDOWN, button, x, y ) } );
            }
            if ( command != "press" ) {
                polls.push_back( { buttonEvent( SDL_MOUSEBUTTONUP, button, x, y ) } );
            }
            return true;
        }
        if ( command == "move" ) {
            int32_t x = 0;
            int32_t y = 0;
            if ( !( rest >> x >> y ) ) {
                return false;
            }
            polls.push_back( { motionEvent( x, y ) } );
            return true;
        }
        if ( command == "wheel" ) {
            int32_t amount = 0;
            if ( !( rest >> amount ) ) {
                return false;
            }
            SDL_Event event{};
            event.type = SDL_MOUSEWHEEL;
            event.wheel.y = amount;
            event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            polls.push_back( { event } );
            return true;
        }
        if ( command == "close" ) {
            SDL_Event event{};
            event.type = SDL_QUIT;
            polls.push_back( { event } );
            return true;
        }
        if ( command == "signal" ) {
            std::string name;
            rest >> name;
            if ( name != "INT" && name != "TERM" ) {
                return false;
            }
            polls.push_back( { signalEvent( name == "INT" ? SIGINT : SIGTERM ) } );
            return true;
        }
        return false;
    }

    // False, with an error line naming the line, for a line that is neither a wait nor input.
    bool parseScript( std::istream & input, std::vector<Step> & steps )
    {
        steps.emplace_back();
        int lineNumber = 0;
        for ( std::string line; std::getline( input, line ); ) {
            ++lineNumber;
            if ( !line.empty() && line.back() == '\r' ) {
                line.pop_back();
            }
            std::istringstream words( line );
            std::string command;
            if ( !( words >> command ) || command[0] == '#' ) {
                continue;
            }

            bool good = true;
            if ( command == "wait" ) {
                Step step;
                step.line = lineNumber;
                step.source = line;
                std::string kind;
                words >> kind;
                long budget = 0;
                if ( parseLong( kind, budget ) ) {
                    step.budget = budget;
                    words >> kind;
                }
                if ( kind == "mode" || kind == "polls" ) {
                    step.wait = ( kind == "mode" ) ? Step::Wait::MODE : Step::Wait::POLLS;
                    std::string number;
                    good = ( words >> number ) && parseLong( number, step.number ) && step.number >= 0;
                }
                else if ( kind == "text" ) {
                    step.wait = Step::Wait::TEXT;
                    std::getline( words >> std::ws, step.text );
                    good = !step.text.empty();
                }
                else {
                    good = false;
                }
                good = good && step.budget >= 0;
                steps.push_back( std::move( step ) );
            }
            else {
                good = parseInput( command, words, steps.back().input );
            }

            if ( !good ) {
                ERROR_LOG( "Test script line " << lineNumber << " is not understood: '" << line << "'" );
                return false;
            }
        }
        return true;
    }

    // Passes everything written to standard error on and keeps the complete lines, so that a wait can look for a
    // text of the text-support listing.
    class LineTee : public std::streambuf
    {
    public:
        explicit LineTee( std::ostream & stream ) : _stream( stream ), _target( stream.rdbuf( this ) ) {}

        LineTee( const LineTee & ) = delete;
        LineTee & operator=( const LineTee & ) = delete;

        ~LineTee() override { _stream.rdbuf( _target ); }

        // The lines completed since the last call.
        std::vector<std::string> takeLines()
        {
            std::vector<std::string> lines;
            lines.swap( _lines );
            return lines;
        }

    protected:
        int_type overflow( const int_type character ) override
        {
            if ( traits_type::eq_int_type( character, traits_type::eof() ) ) {
                return traits_type::not_eof( character );
            }
            const char letter = traits_type::to_char_type( character );
            keep( &letter, 1 );
            return _target->sputc( letter );
        }

        std::streamsize xsputn( const char * text, const std::streamsize count ) override
        {
            keep( text, count );
            return _target->sputn( text, count );
        }

        int sync() override { return _target->pubsync(); }

    private:
        void keep( const char * text, const std::streamsize count )
        {
            for ( std::streamsize i = 0; i < count; ++i ) {
                if ( text[i] == '\n' ) {
                    _lines.push_back( std::move( _partial ) );
                    _partial.clear();
                }
                else {
                    _partial += text[i];
                }
            }
        }

        std::ostream & _stream;
        std::streambuf * _target;
        std::string _partial;
        std::vector<std::string> _lines;
    };

    uint64_t hashBytes( const uint8_t * data, const size_t size )
    {
        // FNV-1a: short, and any change of a byte changes the value.
        uint64_t hash = 14695981039346656037ULL;
        for ( size_t i = 0; i < size; ++i ) {
            hash = ( hash ^ data[i] ) * 1099511628211ULL;
        }
        return hash;
    }

    std::string hashText( const uint8_t * data, const size_t size )
    {
        char text[17];
        std::snprintf( text, sizeof( text ), "%016llx", static_cast<unsigned long long>( hashBytes( data, size ) ) );
        return text;
    }

    std::string hashText( const StreamBuf & stream )
    {
        return hashText( stream.data(), stream.size() );
    }

    // The settings record of a saved game with the time of the current map's header set to 0: the header of a saved
    // game carries the time it was saved, which no two runs share.
    std::string settingsHash()
    {
        const Settings & conf = Settings::Get();
        StreamBuf record;
        record << conf;

        StreamBuf language;
        language << conf.getGameLanguage();
        StreamBuf header;
        Maps::operator<<( header, conf.CurrentFileInfo() );
        Maps::FileInfo timeless = conf.CurrentFileInfo();
        timeless.timestamp = 0;
        StreamBuf timelessHeader;
        Maps::operator<<( timelessHeader, timeless );

        std::vector<uint8_t> bytes( record.data(), record.data() + record.size() );
        const size_t start = language.size();
        if ( header.size() == timelessHeader.size() && start + header.size() <= bytes.size() ) {
            std::copy( timelessHeader.data(), timelessHeader.data() + timelessHeader.size(),
                       bytes.begin() + static_cast<std::ptrdiff_t>( start ) );
        }
        return hashText( bytes.data(), bytes.size() );
    }

    // The rows of the high-score file without the times they were won at; "none" without a readable file.
    std::string highScoresHash()
    {
        HGSData table;
        if ( !table.Load( System::ConcatePath( Game::GetSaveDir(), "norvane.hgs" ) ) ) {
            return "none";
        }
        StreamBuf rows;
        for ( hgs_t entry : table.entries() ) {
            entry.time = 0;
            rows << entry;
        }
        return hashText( rows );
    }
} // namespace

class TestHooks::ProgramHooks::Impl : public LocalEvent::EventSource
{
public:
    Impl()
    {
        if ( const char * seed = variable( "NORVANE_TEST_SEED" ) ) {
            Rand::CurrentThreadRandomDevice().seed( static_cast<uint32_t>( std::strtoul( seed, nullptr, 10 ) ) );
            // The kingdoms shuffled their puzzles as the program was loaded, before any seed could be set.
            for ( Kingdom & kingdom : world.GetKingdoms() ) {
                kingdom.PuzzleMaps() = Puzzle();
            }
        }
        if ( const char * step = variable( "NORVANE_TEST_CLOCK_STEP" ) ) {
            const uint64_t stepMs = std::strtoull( step, nullptr, 10 );
            Game::setDelayClock( [stepMs, now = uint64_t{ 0 }]() mutable { return now += stepMs; } );
        }
        if ( const char * digest = variable( "NORVANE_TEST_DIGEST" ) ) {
            _digestFile = digest;
        }
        if ( const char * waitingMark = std::getenv( "NORVANE_TEST_WAITING_MARK" ) ) {
            _waitingMark = waitingMark;
        }

        if ( const char * keyAfterPolls = variable( "NORVANE_TEST_KEY_AFTER_POLLS" ) ) {
            // The same as a script of one step.
            Step step;
            step.wait = Step::Wait::POLLS;
            step.number = std::max( 0L, std::strtol( keyAfterPolls, nullptr, 10 ) );
            step.budget = step.number;
            step.input.push_back( { keyEvent( SDL_KEYDOWN, SDLK_RETURN, 0 ) } );
            _steps.push_back( std::move( step ) );
            _endsAfterScript = false;
        }
        else if ( const char * script = variable( "NORVANE_TEST_SCRIPT" ) ) {
            std::ifstream file( script );
            if ( !file ) {
                ERROR_LOG( "Test script " << script << " cannot be read." );
                throw ScriptStuck();
            }
            if ( !parseScript( file, _steps ) ) {
                throw ScriptStuck();
            }
            _tee = std::make_unique<LineTee>( std::cerr );
        }

        if ( !_steps.empty() || !_waitingMark.empty() ) {
            LocalEvent::Get().setEventSource( this );
            _installed = true;
        }
    }

    Impl( const Impl & ) = delete;
    Impl & operator=( const Impl & ) = delete;

    ~Impl() override
    {
        if ( _installed ) {
            LocalEvent::Get().setEventSource( nullptr );
        }
        Game::setDelayClock( {} );
    }

    void entered( const norvane::GameMode mode ) { _modesEntered.insert( mode ); }

    bool poll( SDL_Event & event ) override
    {
        if ( !_inPoll ) {
            _inPoll = true;
            beginPoll();
        }
        if ( SDL_PollEvent( &event ) != 0 ) {
            return true;
        }
        _inPoll = false;
        // A wait counts the polls after the input before it was played.
        if ( !_pollHadInput ) {
            ++_pollsWaited;
        }
        return false;
    }

    int finish()
    {
        // Waits met since the last poll count, as long as they have no input that would have needed one more poll.
        takeListedLines();
        while ( _next < _steps.size() && _steps[_next].input.empty() && isMet( _steps[_next] ) ) {
            ++_next;
        }
        if ( _next < _steps.size() && _endsAfterScript ) {
            const Step & step = _steps[_next];
            ERROR_LOG( "The program ended before the test script step at line " << step.line << " ('" << step.source << "') was played." );
            return scriptFailureExitCode;
        }
        writeDigest();
        return 0;
    }

private:
    void writeDigest() const
    {
        if ( _digestFile.empty() ) {
            return;
        }

        StreamBuf worldRecord;
        worldRecord << world;
        StreamBuf gameOver;
        gameOver << GameOver::Result::Get();
        StreamBuf campaign;
        campaign << Campaign::CampaignSaveData::Get();

        std::string text = "world " + hashText( worldRecord ) + "\n";
        text += "settings " + settingsHash() + "\n";
        text += "game-over " + hashText( gameOver ) + "\n";
        text += "campaign " + hashText( campaign ) + "\n";
        text += "high-scores " + highScoresHash() + "\n";
        // The setup in words, so that a test reads which map and players a walk ended with: one line each, the key
        // first and the value the rest of the line.
        const Settings & conf = Settings::Get();
        text += "map " + conf.CurrentFileInfo().name + "\n";
        text += "difficulty " + std::to_string( conf.GameDifficulty() ) + "\n";
        text += "day " + std::to_string( world.CountDay() ) + "\n";
        for ( const std::unique_ptr<Player> & player : conf.GetPlayers().getVector() ) {
            if ( player ) {
                text += std::string( "player-" ) + Color::String( player->GetColor() ) + " " + std::to_string( player->GetControl() ) +
                        " " + std::to_string( player->GetRace() ) + " " + player->GetName() + "\n";
            }
        }

        if ( !SaveMemToFile( std::vector<uint8_t>( text.begin(), text.end() ), _digestFile ) ) {
            ERROR_LOG( "The test digest cannot be written to " << _digestFile );
        }
    }

    void beginPoll()
    {
        if ( !_waitingMark.empty() ) {
            std::FILE * mark = std::fopen( _waitingMark.c_str(), "w" );
            if ( mark != nullptr ) {
                std::fclose( mark );
            }
            _waitingMark.clear();
        }

        takeListedLines();

        if ( _pending.empty() && _next < _steps.size() ) {
            playMetSteps();
            if ( _next < _steps.size() && _pending.empty() && _pollsWaited >= _steps[_next].budget ) {
                const Step & step = _steps[_next];
                ERROR_LOG( "Test script step at line " << step.line << " ('" << step.source << "') was not met within " << step.budget
                                                       << " polls." );
                throw ScriptStuck();
            }
        }
        else if ( _pending.empty() && _endsAfterScript && _pollsWaited >= defaultPollBudget ) {
            ERROR_LOG( "The program did not end within " << defaultPollBudget << " polls after the test script's last step." );
            throw ScriptStuck();
        }

        _pollHadInput = !_pending.empty();
        // Pushed key events leave SDL's keyboard state alone, yet text input reads the modifiers from that state:
        // they are held for the poll of a key stroke that has them and let go afterwards.
        uint16_t modifiers = 0;
        if ( _pollHadInput ) {
            for ( const SDL_Event & scripted : _pending.front() ) {
                if ( scripted.type == SDL_KEYDOWN ) {
                    modifiers = scripted.key.keysym.mod;
                }
            }
        }
        SDL_SetModState( static_cast<SDL_Keymod>( modifiers ) );
        if ( _pollHadInput ) {
            for ( SDL_Event & scripted : _pending.front() ) {
                if ( scripted.type == scriptSignalEventType ) {
                    // The handler has run when raise() returns: the next poll finds the signal waiting.
                    raise( scripted.user.code );
                    continue;
                }
                // Pushed, not handed out, so that the global filters see them as they see real input.
                SDL_PushEvent( &scripted );
            }
            _pending.pop_front();
        }
    }

    // Steps without input pass on what they saw to the next wait; a step's input starts the next wait afresh.
    void playMetSteps()
    {
        while ( _pending.empty() && _next < _steps.size() && isMet( _steps[_next] ) ) {
            const Step & step = _steps[_next];
            ++_next;
            _pollsWaited = 0;
            if ( !step.input.empty() ) {
                _pending.insert( _pending.end(), step.input.begin(), step.input.end() );
                _modesEntered.clear();
                _linesSeen.clear();
            }
        }
    }

    void takeListedLines()
    {
        std::vector<std::string> lines = _tee ? _tee->takeLines() : std::vector<std::string>{};
        _linesSeen.insert( _linesSeen.end(), std::make_move_iterator( lines.begin() ), std::make_move_iterator( lines.end() ) );
    }

    bool isMet( const Step & step ) const
    {
        switch ( step.wait ) {
            case Step::Wait::NOTHING:
                return true;
            case Step::Wait::MODE:
                return _modesEntered.count( static_cast<norvane::GameMode>( step.number ) ) > 0;
            case Step::Wait::TEXT:
                return std::any_of( _linesSeen.begin(), _linesSeen.end(),
                                    [&step]( const std::string & line ) { return line.find( step.text ) != std::string::npos; } );
            case Step::Wait::POLLS:
                return _pollsWaited >= step.number;
        }
        return false;
    }

    std::vector<Step> _steps;
    size_t _next{ 0 };
    std::deque<Poll> _pending;
    long _pollsWaited{ 0 };
    bool _inPoll{ false };
    bool _pollHadInput{ false };
    bool _installed{ false };
    bool _endsAfterScript{ true };
    std::set<norvane::GameMode> _modesEntered;
    std::vector<std::string> _linesSeen;
    std::unique_ptr<LineTee> _tee;
    std::string _waitingMark;
    std::string _digestFile;
};

TestHooks::ProgramHooks::ProgramHooks() : _impl( std::make_unique<Impl>() ) {}

TestHooks::ProgramHooks::~ProgramHooks() = default;

void TestHooks::ProgramHooks::watchModes( Game::ModeHandlers & handlers )
{
    Impl * hooks = _impl.get();
    if ( handlers.mainMenu ) {
        handlers.mainMenu = [hooks, menu = handlers.mainMenu]( const bool isFirstGameRun ) {
            hooks->entered( norvane::GAME_MAIN_MENU );
            return menu( isFirstGameRun );
        };
    }
    for ( auto & [mode, handler] : handlers.screens ) {
        if ( handler ) {
            handler = [hooks, mode = mode, screen = handler]() {
                hooks->entered( mode );
                return screen();
            };
        }
    }
    if ( handlers.completeLoadedCampaignScenario ) {
        handlers.completeLoadedCampaignScenario = [hooks, screen = handlers.completeLoadedCampaignScenario]() {
            hooks->entered( norvane::GAME_COMPLETE_CAMPAIGN_SCENARIO_FROM_LOAD );
            return screen();
        };
    }
}

int TestHooks::ProgramHooks::finish()
{
    return _impl->finish();
}

#endif
