/*
 * Makes message catalogues in two ways. The compiled way turns a catalogue into source text,
 * writes it to a temporary folder, runs msgfmt on it and reads the result back; a failure to write
 * or to compile ends in an empty vector. The raw way lays out the bytes directly and checks
 * nothing, so it can hold contents that msgfmt would refuse. Both produce little-endian data,
 * which the two 32-bit helpers read and patch at a byte position.
 */
#include "kit_mo.h"

#include <sys/wait.h>
#include <unistd.h>

#include "kit_files.h"

namespace {
    // Newlines become a backslash and an n, so a text of several lines stays one quoted string on
    // one source line. Bytes not listed here pass through unchanged, which keeps texts in the
    // catalogue's own code page.
    std::string quoted( const std::string & text )
    {
        std::string result = "\"";
        for ( const char c : text ) {
            switch ( c ) {
                case '\\':
                    result += "\\\\";
                    break;
                case '"':
                    result += "\\\"";
                    break;
                case '\n':
                    result += "\\n";
                    break;
                case '\t':
                    result += "\\t";
                    break;
                default:
                    result += c;
            }
        }
        return result + "\"";
    }

    // Runs a program with its arguments, without a shell; true when it exits with 0.
    bool run( const std::vector<std::string> & arguments )
    {
        // These pointers borrow the strings' storage, so the arguments must outlive the call. The
        // list must not be empty, and its first entry must be a path, as execv does not search
        // PATH.
        std::vector<char *> argv;
        for ( const std::string & argument : arguments ) {
            argv.push_back( const_cast<char *>( argument.c_str() ) );
        }
        // execv finds the end of the arguments by this null pointer.
        argv.push_back( nullptr );

        const pid_t child = fork();
        if ( child < 0 ) {
            return false;
        }
        if ( child == 0 ) {
            execv( argv[0], argv.data() );
            // Reached only when execv fails. _exit leaves without running the exit handlers or
            // flushing the stream buffers copied from the parent, and 127 makes the parent report
            // failure.
            _exit( 127 );
        }

        int status = 0;
        if ( waitpid( child, &status, 0 ) != child ) {
            return false;
        }
        // A child ended by a signal has no exit code and counts as a failure.
        return WIFEXITED( status ) && WEXITSTATUS( status ) == 0;
    }
} // namespace

namespace kit {
    std::string poText( const MoCatalogue & catalogue )
    {
        // msgfmt drops an empty header, so it always names the project.
        std::string text = "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: norvane test\\n\"\n";
        if ( !catalogue.charset.empty() ) {
            // The inner newline belongs to the header and is escaped by quoted(); the outer one
            // ends the source line.
            text += quoted( "Content-Type: text/plain; charset=" + catalogue.charset + "\n" ) + "\n";
        }
        if ( !catalogue.pluralForms.empty() ) {
            text += quoted( "Plural-Forms: " + catalogue.pluralForms + "\n" ) + "\n";
        }

        for ( const MoMessage & message : catalogue.messages ) {
            text += "\nmsgid " + quoted( message.source ) + "\n";
            // Without a plural only the first translation is used, and a missing one is written as
            // an empty text.
            if ( message.plural.empty() ) {
                text += "msgstr " + quoted( message.translations.empty() ? std::string() : message.translations.front() ) + "\n";
                continue;
            }
            text += "msgid_plural " + quoted( message.plural ) + "\n";
            for ( size_t i = 0; i < message.translations.size(); ++i ) {
                text += "msgstr[" + std::to_string( i ) + "] " + quoted( message.translations[i] ) + "\n";
            }
        }
        return text;
    }

    std::string msgfmtPath()
    {
        return NORVANE_MSGFMT;
    }

    std::vector<uint8_t> compileMo( const MoCatalogue & catalogue )
    {
        const std::string msgfmt = msgfmtPath();
        if ( msgfmt.empty() ) {
            return {};
        }

        const TempDir folder;
        const std::string source = folder.file( "messages.po" );
        const std::string target = folder.file( "messages.mo" );
        if ( !writeTextFile( source, poText( catalogue ) ) ) {
            return {};
        }
        if ( !run( { msgfmt, "--endianness=little", "-o", target, source } ) ) {
            return {};
        }
        // The bytes are read before the folder object is destroyed on return.
        return readFile( target );
    }

    size_t moSourceEntry( const size_t index )
    {
        return 28 + 8 * index;
    }

    // The translation table follows the source table: of 3 pairs, entry 1 is at 28 + 24 + 8 = 60.
    // An index equal to count gives the first byte after both tables.
    size_t moTranslationEntry( const size_t count, const size_t index )
    {
        return 28 + 8 * count + 8 * index;
    }

    // Each byte is widened before its shift, so a top byte of 0x80 or more cannot reach a sign
    // bit. A position too near the end throws std::out_of_range.
    uint32_t getLE32( const std::vector<uint8_t> & bytes, const size_t position )
    {
        return static_cast<uint32_t>( bytes.at( position ) ) | static_cast<uint32_t>( bytes.at( position + 1 ) ) << 8 |
               static_cast<uint32_t>( bytes.at( position + 2 ) ) << 16 | static_cast<uint32_t>( bytes.at( position + 3 ) ) << 24;
    }

    // Writing past the end grows the vector, filling any gap with zeros.
    void putLE32( std::vector<uint8_t> & bytes, const size_t position, const uint32_t value )
    {
        if ( bytes.size() < position + 4 ) {
            bytes.resize( position + 4 );
        }
        for ( size_t i = 0; i < 4; ++i ) {
            bytes[position + i] = static_cast<uint8_t>( value >> ( 8 * i ) );
        }
    }

    std::vector<uint8_t> RawMo::build() const
    {
        const size_t count = pairs.size();
        // Starts as header and tables, all zero. The words at 20 and 24 are never written, which
        // leaves the hashing table's size at 0.
        std::vector<uint8_t> image( moTranslationEntry( count, count ), 0 );
        putLE32( image, 0, magic );
        putLE32( image, 4, revision );
        putLE32( image, 8, static_cast<uint32_t>( count ) );
        putLE32( image, 12, static_cast<uint32_t>( moSourceEntry( 0 ) ) );
        putLE32( image, 16, static_cast<uint32_t>( moTranslationEntry( count, 0 ) ) );

        const auto append = [&image]( const size_t entry, const std::string & text ) {
            putLE32( image, entry, static_cast<uint32_t>( text.size() ) );
            // The image's size at this moment is where the text will begin, so it must be stored
            // before the insert. For the single pair "a" and "bc" the texts start at 44 and 46.
            // The stored length leaves out the zero byte.
            putLE32( image, entry + 4, static_cast<uint32_t>( image.size() ) );
            image.insert( image.end(), text.begin(), text.end() );
            image.push_back( 0 );
        };
        for ( size_t i = 0; i < count; ++i ) {
            append( moSourceEntry( i ), pairs[i].source );
        }
        for ( size_t i = 0; i < count; ++i ) {
            append( moTranslationEntry( count, i ), pairs[i].translation );
        }
        return image;
    }
} // namespace kit
