/*
 * Presents the game's 8-bit frame in an SDL window and decides which resolutions are offered for
 * it. Display owns the frame, the engine and the cursor: it works out the area to present, draws a
 * software cursor into the frame for that moment and hands the area to the engine. The engine
 * turns palette indexes into surface pixels, uploads them to a texture and has the renderer scale
 * it to the window. No window exists until Display::resize() makes the engine allocate one. The
 * current palette pointer is shared by all three, and a new palette takes effect through the
 * engine's updatePalette().
 */
#include "screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include <SDL_events.h>
#include <SDL_hints.h>
#include <SDL_mouse.h>
#include <SDL_render.h>
#include <SDL_video.h>

#include "image_tool.h"
#include "logging.h"
#include "pal.h"
#include "screen_surface.h"
#include "tools.h"

namespace {
    // Serves both as the lower bound for offered modes and as the fallback when no usable mode is
    // found.
    constexpr norvane::Size defaultResolution{ 640, 480 };

    // Common sizes offered below the single mode of a screen that reports only one.
    constexpr std::array<norvane::Size, 15> commonResolutions{ { { 640, 480 },
                                                                 { 800, 600 },
                                                                 { 1024, 768 },
                                                                 { 1152, 864 },
                                                                 { 1280, 600 },
                                                                 { 1280, 720 },
                                                                 { 1280, 768 },
                                                                 { 1280, 960 },
                                                                 { 1280, 1024 },
                                                                 { 1360, 768 },
                                                                 { 1400, 1050 },
                                                                 { 1440, 900 },
                                                                 { 1600, 900 },
                                                                 { 1680, 1050 },
                                                                 { 1920, 1080 } } };

    // SDL_WINDOW_FULLSCREEN and SDL_WINDOW_FULLSCREEN_DESKTOP share this bit.
    constexpr uint32_t fullScreenFlags = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;

    // The game palette times 4, refilled on the first call and whenever forced.
    const uint8_t * PALPalette( const bool forceUpdate )
    {
        // Static storage keeps the address the same for the whole run, so changePalette() can
        // recognise the default palette by comparing pointers, and a forced refill is seen by
        // whoever already holds the pointer.
        static std::array<uint8_t, 768> palette{};
        static bool isFilled = false;
        if ( !isFilled || forceUpdate ) {
            const uint8_t * gamePalette = norvane::getGamePalette();
            for ( size_t i = 0; i < palette.size(); ++i ) {
                // A component of 63 becomes 252, so the 0 to 63 range is spread over nearly the
                // full 8 bits.
                palette[i] = static_cast<uint8_t>( gamePalette[i] << 2 );
            }
            isFilled = true;
        }
        return palette.data();
    }

    // The palette shown on screen, 768 bytes of 8-bit components.
    const uint8_t * currentPalette = PALPalette( false );

    // Largest first, by width and then by height. Equal sizes end up side by side, which the
    // std::unique call in buildResolutionList() depends on.
    void SortResolutions( std::vector<norvane::Size> & resolutions )
    {
        std::sort( resolutions.begin(), resolutions.end(), []( const norvane::Size & first, const norvane::Size & second ) {
            return first.width > second.width || ( first.width == second.width && first.height > second.height );
        } );
    }

    // One short side is enough: 800 x 400 is rejected although it is wider than the default.
    bool IsLowerThanDefaultRes( const norvane::Size & size )
    {
        return size.width < defaultResolution.width || size.height < defaultResolution.height;
    }

    // Whether a is smaller than b in both dimensions.
    bool isSmallerInBoth( const norvane::Size & a, const norvane::Size & b )
    {
        // Both comparisons are strict, so 1280 x 600 does not count as smaller than 1280 x 720.
        return a.width < b.width && a.height < b.height;
    }

    // Cuts the rectangle to the frame in place. False, with the cuts made so far kept, when a cut would leave nothing.
    bool clipToFrame( norvane::Rect & roi, const int32_t width, const int32_t height )
    {
        // The part left of the frame is cut off the width: x = -10 with width 30 becomes x = 0
        // with width 20, while width 10 would leave nothing. The comparison is made in 64 bits
        // because negating the lowest 32-bit value would overflow.
        if ( roi.x < 0 ) {
            if ( int64_t{ roi.width } <= -int64_t{ roi.x } ) {
                return false;
            }
            roi.width += roi.x;
            roi.x = 0;
        }
        if ( roi.y < 0 ) {
            if ( int64_t{ roi.height } <= -int64_t{ roi.y } ) {
                return false;
            }
            roi.height += roi.y;
            roi.y = 0;
        }
        if ( roi.x >= width || roi.y >= height ) {
            return false;
        }
        // The sum is widened so that a huge width cannot wrap round and pass as fitting. In a
        // frame 640 wide, x = 630 with width 32 is cut to width 10.
        if ( int64_t{ roi.x } + roi.width > width ) {
            roi.width = width - roi.x;
        }
        if ( int64_t{ roi.y } + roi.height > height ) {
            roi.height = height - roi.y;
        }
        return true;
    }

    // Sizes of the first display's modes, as SDL reports them. The same size may come several
    // times, for instance once per refresh rate; buildResolutionList() removes the repeats.
    // Without a display, or when the mode count is an error (negative), the list is empty, and a
    // mode that cannot be read is skipped.
    std::vector<norvane::Size> displayModeSizes()
    {
        std::vector<norvane::Size> sizes;
        if ( SDL_GetNumVideoDisplays() < 1 ) {
            return sizes;
        }
        const int modeCount = SDL_GetNumDisplayModes( 0 );
        for ( int i = 0; i < modeCount; ++i ) {
            SDL_DisplayMode mode;
            if ( SDL_GetDisplayMode( 0, i, &mode ) != 0 ) {
                continue;
            }
            sizes.emplace_back( mode.w, mode.h );
        }
        return sizes;
    }

    // The engine's two colour tables: the surface pixel of each palette index, and the palette of an 8-bit surface.
    class BaseSDLRenderer
    {
    protected:
        // Filled by updatePalette() for a 32-bit surface and handed to the surface's write() with
        // each rendered area.
        std::vector<uint32_t> _palette32;
        // Filled for an 8-bit surface, whose pixels stay palette indexes; SDL looks the colours up
        // in the surface's own palette.
        std::vector<SDL_Color> _palette8;
    };

    // Owns the window and what hangs on it. allocate() builds window, renderer, surface and
    // texture in that order, because each step uses results of earlier ones; clear() takes them
    // down again. Between the two calls the window pointer is null, and the methods that need a
    // window either do nothing or fall back to the base class. Copying is forbidden since two
    // copies would destroy the same SDL handles.
    class RenderEngine final : public norvane::BaseRenderEngine, public BaseSDLRenderer
    {
    public:
        RenderEngine() = default;
        RenderEngine( const RenderEngine & ) = delete;
        RenderEngine & operator=( const RenderEngine & ) = delete;

        ~RenderEngine() override { clear(); }

        void toggleFullScreen() override
        {
            if ( _window == nullptr ) {
                BaseRenderEngine::toggleFullScreen();
                return;
            }

            // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test holds for both kinds of
            // full screen.
            if ( SDL_GetWindowFlags( _window ) & SDL_WINDOW_FULLSCREEN ) {
                // Zero means no windowed size was remembered, as when the window was created in
                // full screen; its size is then left to SDL.
                if ( _windowedSize.width != 0 && _windowedSize.height != 0 ) {
                    SDL_SetWindowSize( _window, _windowedSize.width, _windowedSize.height );
                }
                SDL_SetWindowFullscreen( _window, 0 );
            }
            else {
                // Read before the window is resized below, otherwise the player's own size would
                // be lost: a 640 x 480 frame in a window stretched to 1000 x 700 has to come back
                // at 1000 x 700.
                SDL_GetWindowSize( _window, &_windowedSize.width, &_windowedSize.height );
                const norvane::Display & display = norvane::Display::instance();
                if ( display.width() != 0 && display.height() != 0 ) {
                    SDL_SetWindowSize( _window, display.width(), display.height() );
                }
                SDL_SetWindowFullscreen( _window, SDL_WINDOW_FULLSCREEN_DESKTOP );
            }

            // Both calls read the window's state, so they come after the switch.
            retrieveWindowInfo();
            updateInputGrab();
        }

        // Without a window the base class answers from its own state, which is how a full-screen
        // choice made before the first allocation reaches Display::resize().
        bool isFullScreen() const override
        {
            if ( _window == nullptr ) {
                return BaseRenderEngine::isFullScreen();
            }
            return ( SDL_GetWindowFlags( _window ) & fullScreenFlags ) != 0;
        }

        std::vector<norvane::Size> getAvailableResolutions() const override
        {
            // buildResolutionList() returns at least one entry, so an empty cache can only mean
            // that it was not built yet. Modes that appear later, such as those of a newly
            // attached screen, are not picked up by this engine.
            if ( _resolutions.empty() ) {
                _resolutions = norvane::buildResolutionList( displayModeSizes() );
            }
            return _resolutions;
        }

        // Changes an existing window only. When the window is made anew, clear() saves its title
        // and createWindow() puts it back.
        void setTitle( const std::string & title ) override
        {
            if ( _window != nullptr ) {
                SDL_SetWindowTitle( _window, title.c_str() );
            }
        }

        void setIcon( const norvane::Image & icon ) override
        {
            if ( _window == nullptr ) {
                return;
            }
            // The icon's colours are fixed with the palette of this moment; a later palette change
            // does not recolour it. SDL keeps its own copy, so the surface may be freed on return.
            const norvane::SurfacePtr surface = norvane::createRGBASurface( icon, currentPalette, 0 );
            if ( surface ) {
                SDL_SetWindowIcon( _window, surface.get() );
            }
        }

        // The window's place and size as last read by retrieveWindowInfo(), after an allocation or
        // a full-screen switch. It does not follow a window the player drags or stretches in
        // between.
        norvane::Rect getActiveWindowROI() const override { return _activeWindowROI; }

        norvane::Size getCurrentScreenResolution() const override { return _currentScreenResolution; }

        // Only remembers the choice. createRenderer() turns it into a flag, so a renderer already
        // running keeps its mode until the next one is made.
        void setVSync( const bool enable ) override { _isVSyncEnabled = enable; }

        void clear() override
        {
            // The texture goes before its renderer and the renderer before its window, since SDL
            // destroys a renderer's textures along with it. Every pointer is reset to null, so
            // clear() may be called repeatedly, as allocate() and the destructor may do after an
            // earlier call.
            if ( _texture != nullptr ) {
                SDL_DestroyTexture( _texture );
                _texture = nullptr;
            }
            if ( _renderer != nullptr ) {
                SDL_DestroyRenderer( _renderer );
                _renderer = nullptr;
            }
            if ( _window != nullptr ) {
                // The next window opens where this one was, unless it filled the screen.
                if ( ( SDL_GetWindowFlags( _window ) & fullScreenFlags ) == 0 ) {
                    SDL_GetWindowPosition( _window, &_prevWindowPos.x, &_prevWindowPos.y );
                }
                // The string belongs to the window, so it is copied before the window is
                // destroyed.
                _previousWindowTitle = SDL_GetWindowTitle( _window );
                SDL_DestroyWindow( _window );
                _window = nullptr;
            }
            _surface.reset();
            // A zero size tells toggleFullScreen() that the next window has no windowed size to go
            // back to.
            _windowedSize = {};
        }

        void render( const norvane::Display & display, const norvane::Rect & area ) override
        {
            if ( !_surface ) {
                return;
            }

            // Comparing sizes is enough because Display passes areas already cut to the frame: one
            // of full size can only start at 0, 0.
            const bool isFullFrame = area.width == display.width() && area.height == display.height();
            // The surface must receive the new pixels before the upload below reads them. The
            // returned rectangle says which part was written and is what a partial upload sends.
            const norvane::Rect written = _surface->write( display, area, _palette32 );

            if ( _texture == nullptr ) {
                createRenderer();
                return;
            }

            SDL_Surface * surface = _surface->surface();
            if ( isFullFrame ) {
                // A full frame also clears the window, including any borders that the scaled
                // picture does not cover.
                SDL_UpdateTexture( _texture, nullptr, surface->pixels, surface->pitch );
                if ( SDL_SetRenderTarget( _renderer, nullptr ) != 0 || SDL_RenderClear( _renderer ) != 0 ) {
                    return;
                }
            }
            else {
                // The rectangle is uploaded from its own place in the surface, where it was written.
                if ( written.width > 0 && written.height > 0 ) {
                    const SDL_Rect rect{ written.x, written.y, written.width, written.height };
                    SDL_UpdateTexture( _texture, &rect, _surface->pixels( written ), surface->pitch );
                }
                if ( SDL_SetRenderTarget( _renderer, nullptr ) != 0 ) {
                    return;
                }
            }

            // The whole texture is drawn even after a partial upload; the saving lies in the
            // upload alone. Null rectangles stretch it over the logical size set by
            // createTexture().
            if ( SDL_RenderCopy( _renderer, _texture, nullptr, nullptr ) == 0 ) {
                SDL_RenderPresent( _renderer );
            }
        }

        // Width and height are also results: they come back as the resolution picked from the
        // list, and Display::resize() must size its frame with them so that frame and surface
        // agree. They stay changed even when the allocation fails.
        bool allocate( int32_t & width, int32_t & height, const bool isFullScreen ) override
        {
            clear();

            const std::vector<norvane::Size> resolutions = getAvailableResolutions();
            if ( !resolutions.empty() ) {
                const norvane::Size chosen = norvane::findClosestResolution( resolutions, { width, height } );
                width = chosen.width;
                height = chosen.height;
            }

            // The chain stops at the first failure, and its order matters: the renderer needs the
            // window, the surface takes its depth from the renderer, and the texture needs both
            // renderer and surface.
            if ( !createWindow( width, height, isFullScreen ) || !createRenderer() || !createSurface( width, height ) ||
                 !createTexture( width, height ) ) {
                releaseOnFailure();
                return false;
            }

            retrieveWindowInfo();
            updateInputGrab();
            return true;
        }

        bool isMouseCursorActive() const override
        {
            return _window != nullptr && ( SDL_GetWindowFlags( _window ) & SDL_WINDOW_MOUSE_FOCUS ) != 0;
        }

        // Rebuilds the colour table that fits the surface's depth. Entry i of colourIds names the
        // colour of currentPalette that index i is to show, so colour cycling only needs a
        // different list. A list of any length but 256 is ignored, as is a call without a surface;
        // createSurface() applies the standard list once there is one.
        void updatePalette( const std::vector<uint8_t> & colourIds ) override
        {
            if ( !_surface || colourIds.size() != 256 ) {
                return;
            }

            SDL_Surface * surface = _surface->surface();
            const SDL_PixelFormat * format = surface->format;
            if ( _surface->depth() == 32 ) {
                _palette32.resize( 256 );
                for ( size_t i = 0; i < 256; ++i ) {
                    // Three bytes per colour: id 10 reads bytes 30 to 32, and the highest id, 255,
                    // reads 765 to 767, the end of the palette.
                    const uint8_t * rgb = currentPalette + colourIds[i] * 3;
                    _palette32[i] = format->Amask != 0 ? SDL_MapRGBA( format, rgb[0], rgb[1], rgb[2], 255 )
                                                       : SDL_MapRGB( format, rgb[0], rgb[1], rgb[2] );
                }
            }
            else if ( _surface->depth() == 8 ) {
                _palette8.resize( 256 );
                for ( size_t i = 0; i < 256; ++i ) {
                    const uint8_t * rgb = currentPalette + colourIds[i] * 3;
                    _palette8[i] = SDL_Color{ rgb[0], rgb[1], rgb[2], 0 };
                }
                SDL_SetPaletteColors( format->palette, _palette8.data(), 0, 256 );
            }
        }

    private:
        bool createWindow( const int32_t width, const int32_t height, const bool isFullScreen )
        {
            // Desktop full screen leaves the monitor's mode alone; the renderer scales the frame
            // up to it instead.
            const uint32_t flags =
                isFullScreen ? ( SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SHOWN ) : ( SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN );
            // Centred for the first window, afterwards where clear() found the previous one.
            _window = SDL_CreateWindow( "", _prevWindowPos.x, _prevWindowPos.y, width, height, flags );
            if ( _window == nullptr ) {
                ERROR_LOG( "Failed to create a window of " << width << " x " << height << ": " << SDL_GetError() );
                return false;
            }
            SDL_SetWindowTitle( _window, _previousWindowTitle.c_str() );
            return true;
        }

        bool createRenderer()
        {
            // A window can carry one renderer at a time, so an old one has to go before SDL will
            // create another.
            if ( _renderer != nullptr ) {
                SDL_DestroyRenderer( _renderer );
            }
            const uint32_t flags = SDL_RENDERER_ACCELERATED | ( _isVSyncEnabled ? SDL_RENDERER_PRESENTVSYNC : 0 );
            _renderer = SDL_CreateRenderer( _window, -1, flags );
            if ( _renderer == nullptr ) {
                ERROR_LOG( "Failed to create a renderer: " << SDL_GetError() );
                return false;
            }
            return true;
        }

        // 8 bits when the renderer in use takes 8-bit textures, so that the frame itself can be uploaded; 32 otherwise.
        int surfaceDepth() const
        {
            SDL_RendererInfo info;
            if ( SDL_GetRendererInfo( _renderer, &info ) != 0 ) {
                return 32;
            }
            // SDL's format array has 16 places; the bound keeps the loop inside it whatever count
            // is reported.
            const uint32_t formatCount = std::min<uint32_t>( info.num_texture_formats, 16 );
            for ( uint32_t i = 0; i < formatCount; ++i ) {
                if ( info.texture_formats[i] == SDL_PIXELFORMAT_INDEX8 ) {
                    return 8;
                }
            }
            return 32;
        }

        bool createSurface( const int32_t width, const int32_t height )
        {
            // The depth is asked of the renderer, which must therefore exist by now.
            _surface = std::make_unique<norvane::FrameSurface>( width, height, surfaceDepth() );
            if ( !_surface->valid() || _surface->surface()->w != width || _surface->surface()->h != height ) {
                ERROR_LOG( "Failed to create a surface of " << width << " x " << height << ": " << SDL_GetError() );
                return false;
            }

            // Needs _surface to be set, since the depth and pixel format decide which table is
            // filled. Without this call the first render would have no colours to convert with.
            updatePalette( PAL::GetPalette( PAL::PaletteType::STANDARD ) );
            _surface->linkDisplay( norvane::Display::instance() );
            return true;
        }

        bool createTexture( const int32_t width, const int32_t height )
        {
            // SDL reads this hint when a texture is created, so it has to be set before the call
            // below.
            SDL_SetHint( SDL_HINT_RENDER_SCALE_QUALITY, "linear" );
            // The logical size keeps the frame's proportions: 640 x 480 in a 1920 x 1080 window is
            // scaled by 2.25 to 1440 x 1080, with a border of 240 pixels on either side.
            if ( SDL_RenderSetLogicalSize( _renderer, width, height ) != 0 ) {
                ERROR_LOG( "Failed to set the logical size " << width << " x " << height << ": " << SDL_GetError() );
                return false;
            }
            _texture = SDL_CreateTextureFromSurface( _renderer, _surface->surface() );
            if ( _texture == nullptr ) {
                ERROR_LOG( "Failed to create a texture: " << SDL_GetError() );
                return false;
            }
            return true;
        }

        // Releases what a failed allocation made, as clear() does, but keeps the remembered position and title: the
        // half-made window was never the player's.
        void releaseOnFailure()
        {
            // Copies are taken first because clear() overwrites both members whenever a window
            // exists.
            const norvane::Point position = _prevWindowPos;
            const std::string title = _previousWindowTitle;
            clear();
            _prevWindowPos = position;
            _previousWindowTitle = title;
        }

        // Call it after the window has been created or has changed mode. If SDL cannot name the
        // display or its mode, the last known screen resolution is kept.
        void retrieveWindowInfo()
        {
            SDL_DisplayMode mode;
            const int displayIndex = SDL_GetWindowDisplayIndex( _window );
            if ( displayIndex >= 0 && SDL_GetCurrentDisplayMode( displayIndex, &mode ) == 0 ) {
                _currentScreenResolution = { mode.w, mode.h };
            }
            SDL_GetWindowPosition( _window, &_activeWindowROI.x, &_activeWindowROI.y );
            SDL_GetWindowSize( _window, &_activeWindowROI.width, &_activeWindowROI.height );
        }

        // With several screens a full-screen window keeps the pointer on its own screen.
        void updateInputGrab()
        {
            if ( SDL_GetNumVideoDisplays() > 1 ) {
                // The grab is also released here on the way back to a window. With a single screen
                // it is not touched.
                SDL_SetWindowGrab( _window, isFullScreen() ? SDL_TRUE : SDL_FALSE );
            }
        }

        SDL_Window * _window{ nullptr };
        std::unique_ptr<norvane::FrameSurface> _surface;
        SDL_Renderer * _renderer{ nullptr };
        SDL_Texture * _texture{ nullptr };
        std::string _previousWindowTitle;
        // SDL's "centred" marker is an unsigned value, hence the casts to the signed coordinates
        // of a point.
        norvane::Point _prevWindowPos{ static_cast<int>( SDL_WINDOWPOS_CENTERED ), static_cast<int>( SDL_WINDOWPOS_CENTERED ) };
        norvane::Size _currentScreenResolution;
        norvane::Rect _activeWindowROI;
        // The size to return to when full screen is left; 0 x 0 means none is known.
        norvane::Size _windowedSize;
        bool _isVSyncEnabled{ false };
        // Built once per run.
        mutable std::vector<norvane::Size> _resolutions;
    };

    // Works in one of two modes. As a system cursor, SDL draws the image given to update(). Under
    // software emulation the system cursor stays hidden, the base class keeps the image, and
    // Display::render() draws it into the frame. The base's _show flag holds the wanted visibility
    // in both modes, so it survives a change of mode.
    class RenderCursor final : public norvane::Cursor
    {
    public:
        RenderCursor() { SDL_ShowCursor( SDL_DISABLE ); }
        RenderCursor( const RenderCursor & ) = delete;
        RenderCursor & operator=( const RenderCursor & ) = delete;

        ~RenderCursor() override
        {
            if ( _cursor != nullptr ) {
                SDL_FreeCursor( _cursor );
            }
        }

        void show( const bool enable ) override
        {
            Cursor::show( enable );
            // Under emulation the flag alone is enough, as Display::render() asks isVisible();
            // turning the system cursor on would show two pointers.
            if ( !_emulation ) {
                SDL_ShowCursor( enable ? SDL_ENABLE : SDL_DISABLE );
            }
        }

        bool isVisible() const override
        {
            if ( _emulation || !_show ) {
                return _show;
            }
            // SDL is asked as well, so a system cursor that was hidden elsewhere is not reported
            // as visible.
            return SDL_ShowCursor( SDL_QUERY ) == SDL_ENABLE;
        }

        void update( const norvane::Image & image, const int32_t offsetX, const int32_t offsetY ) override
        {
            if ( _emulation ) {
                Cursor::update( image, offsetX, offsetY );
                return;
            }

            const norvane::SurfacePtr surface = norvane::createRGBASurface( image, currentPalette, 64 );
            if ( !surface ) {
                return;
            }

            // A cursor SDL refuses leaves the previous one in place rather than none.
            SDL_Cursor * cursor = SDL_CreateColorCursor( surface.get(), offsetX, offsetY );
            if ( cursor == nullptr ) {
                return;
            }

            // The new cursor is set before the old one is freed: SDL falls back to its default
            // cursor when the one in use is freed.
            SDL_SetCursor( cursor );
            SDL_ShowCursor( _show ? SDL_ENABLE : SDL_DISABLE );
            if ( _cursor != nullptr ) {
                SDL_FreeCursor( _cursor );
            }
            _cursor = cursor;
        }

        void enableSoftwareEmulation( const bool enable ) override
        {
            if ( enable == _emulation ) {
                return;
            }

            if ( enable ) {
                // Emulation draws from the base class's image, so the system cursor is no longer
                // needed. Clearing the pointer keeps the destructor and a later update() from
                // freeing it again.
                if ( _cursor != nullptr ) {
                    SDL_FreeCursor( _cursor );
                    _cursor = nullptr;
                }
                SDL_ShowCursor( SDL_DISABLE );
                _emulation = true;
            }
            else {
                SDL_ShowCursor( _show ? SDL_ENABLE : SDL_DISABLE );
                _emulation = false;
            }

            // Called after the mode has changed, so that an update() made from the callback takes
            // the path of the new mode.
            if ( _refreshCallback != nullptr ) {
                _refreshCallback();
            }
        }

    private:
        // Owned here. Null until update() has made a system cursor, and again after a switch to
        // emulation.
        SDL_Cursor * _cursor{ nullptr };
    };
} // namespace

namespace norvane {
    // Neither object opens a window; that waits for the first resize().
    Display::Display() : _engine( std::make_unique<RenderEngine>() ), _cursor( std::make_unique<RenderCursor>() )
    {
        _disableTransformLayer();
    }

    Display::~Display()
    {
        // The cursor goes first, then the engine, whose surface may still be this frame's image layer.
        _cursor.reset();
        _engine.reset();
    }

    Display & Display::instance()
    {
        static Display display;
        return display;
    }

    // Gives window and frame a new size, which may differ from the requested one because
    // allocate() picks from the available resolutions. A request for the present size returns at
    // once and keeps the window.
    bool Display::resize( int32_t width, int32_t height )
    {
        if ( width > 0 && height > 0 && width == this->width() && height == this->height() ) {
            return true;
        }

        // Asked before clear(), which destroys the window that knows the answer.
        const bool isFullScreen = _engine->isFullScreen();
        _engine->clear();
        // The remembered area belongs to the old frame and its coordinates mean nothing in the new
        // one.
        _prevRoi = {};

        const bool isShown = _engine->allocate( width, height, isFullScreen );
        if ( !isShown ) {
            Image::clear();
        }

        // Runs even when no window could be made, so the frame is still sized for drawing in
        // memory; the result tells the caller that nothing is shown.
        const bool isSized = Image::resize( width, height );
        if ( !empty() ) {
            // A new frame is black until something is drawn: a screen smaller than the window leaves a border that
            // the player sees, and it must never show what the memory held before.
            const size_t pixels = static_cast<size_t>( this->width() ) * static_cast<size_t>( this->height() );
            std::memset( image(), 0, pixels );
            std::memset( transform(), 1, pixels );
        }
        return isShown && isSized;
    }

    bool Display::isDefaultSize() const
    {
        return width() == defaultResolution.width && height() == defaultResolution.height;
    }

    void Display::render()
    {
        if ( width() < 1 || height() < 1 ) {
            return;
        }
        render( { 0, 0, width(), height() } );
    }

    // Presents the area together with what the previous call presented. The second part wipes an
    // old software cursor off the screen: when it moves from 100, 100 to 300, 200, the frame
    // already has its background back at the first place, but the window shows it only once that
    // place is uploaded again.
    void Display::render( const Rect & area )
    {
        Rect roi( area );
        if ( roi.width < 1 || roi.height < 1 || roi.x >= width() || roi.y >= height() ) {
            return;
        }
        if ( !clipToFrame( roi, width(), height() ) ) {
            return;
        }

        if ( _prevRoi.width > 0 && _prevRoi.height > 0 && _prevRoi.x < width() && _prevRoi.y < height() ) {
            clipToFrame( _prevRoi, width(), height() );
        }

        // The software cursor is drawn for this presentation only: the frame gets its pixels back afterwards.
        const Sprite & cursorImage = _cursor->image();
        const bool drawCursor = _cursor->isVisible() && _cursor->isSoftwareEmulation() && !cursorImage.empty();
        Sprite underCursor;
        if ( drawCursor ) {
            // Must be saved before the cursor is drawn over it.
            underCursor = Crop( *this, cursorImage.x(), cursorImage.y(), cursorImage.width(), cursorImage.height() );
            Blit( cursorImage, *this, cursorImage.x(), cursorImage.y(), false );

            if ( !underCursor.empty() ) {
                Rect cursorRoi( cursorImage.x(), cursorImage.y(), cursorImage.width(), cursorImage.height() );
                if ( clipToFrame( cursorRoi, width(), height() ) ) {
                    // The cursor may lie outside the requested area, so the area grows to take it
                    // in; otherwise it would be drawn in the frame but not uploaded.
                    roi = getBoundaryRect( roi, cursorRoi );
                }
            }
        }

        _renderFrame( getBoundaryRect( roi, _prevRoi ) );

        if ( _postprocessing != nullptr ) {
            _postprocessing();
        }

        // Restored after the presentation and the callback. Left in the frame, the cursor would be
        // saved as background next time and leave a trail.
        if ( drawCursor ) {
            Copy( underCursor, 0, 0, *this, underCursor.x(), underCursor.y(), underCursor.width(), underCursor.height() );
        }

        // Stores this call's own area with the cursor, not the union with the previous one, which
        // would keep growing from call to call.
        _prevRoi = roi;
    }

    void Display::_renderFrame( const Rect & area ) const
    {
        // The callback may supply a new colour list, as colour cycling does. It returns true when
        // there is one, and the requested area then no longer matters.
        if ( _preprocessing != nullptr ) {
            std::vector<uint8_t> colourIds;
            if ( _preprocessing( colourIds ) ) {
                // New colours reach every pixel, so the whole frame is presented.
                _engine->updatePalette( colourIds );
                if ( _renderSurface == nullptr ) {
                    _engine->render( *this, { 0, 0, width(), height() } );
                }
                return;
            }
        }

        _engine->render( *this, area );
    }

    // Replaces both callbacks at once, and either may be null. The first runs before the engine
    // renders, the second after it, while a software cursor is still in the frame.
    void Display::subscribe( PreRenderProcessing preprocessing, PostRenderProcessing postprocessing )
    {
        _preprocessing = preprocessing;
        _postprocessing = postprocessing;
    }

    void Display::changePalette( const uint8_t * palette, const bool forceDefaultPaletteUpdate ) const
    {
        // Palettes are told apart by address, not by content. The pointer is kept without a copy,
        // so the caller's 768 bytes must stay valid and in place while they are in use.
        if ( palette == currentPalette ) {
            return;
        }

        if ( palette == nullptr ) {
            // A null palette asks for the default one. If that is already in use there is nothing
            // to do, unless a refill is forced: the address then stays the same but the colours
            // may differ, so the engine's table has to be rebuilt.
            if ( currentPalette == PALPalette( false ) && !forceDefaultPaletteUpdate ) {
                return;
            }
            palette = PALPalette( forceDefaultPaletteUpdate );
        }

        currentPalette = palette;
        // Cycling starts again from its identity state until its next step.
        _engine->updatePalette( PAL::GetPalette( PAL::PaletteType::STANDARD ) );
    }

    void Display::linkRenderSurface( uint8_t * surface )
    {
        // The memory is borrowed, not owned. Null sends image() back to the frame's own storage.
        _renderSurface = surface;
    }

    void Display::release()
    {
        _engine->clear();
        Image::clear();
        _prevRoi = {};
    }

    void Display::installEngine( std::unique_ptr<BaseRenderEngine> engine )
    {
        // The old engine closes its window while it is still installed. The new one has none until
        // resize() is called, and a null argument brings back the SDL engine.
        release();
        _engine = engine ? std::move( engine ) : std::make_unique<RenderEngine>();
    }

    uint8_t * Display::image()
    {
        // While a surface is linked, whatever is drawn on the display lands directly in its
        // memory. A pointer obtained here should not be kept across resize() or release().
        return _renderSurface != nullptr ? _renderSurface : Image::image();
    }

    const uint8_t * Display::image() const
    {
        return _renderSurface != nullptr ? _renderSurface : Image::image();
    }

    void BaseRenderEngine::linkRenderSurface( uint8_t * surface ) const
    {
        Display::instance().linkRenderSurface( surface );
    }

    bool Cursor::isFocusActive() const
    {
        return engine().isMouseCursorActive();
    }

    BaseRenderEngine & engine()
    {
        // The reference is good until installEngine() replaces the engine, so fetch it anew rather
        // than store it.
        return *Display::instance()._engine;
    }

    Cursor & cursor()
    {
        return *Display::instance()._cursor;
    }

    std::vector<Size> buildResolutionList( std::vector<Size> modes )
    {
        SortResolutions( modes );
        // Removes neighbours only, hence the sort before it.
        modes.erase( std::unique( modes.begin(), modes.end() ), modes.end() );
        modes.erase( std::remove_if( modes.begin(), modes.end(), IsLowerThanDefaultRes ), modes.end() );

        if ( modes.empty() ) {
            // Keeps the list from ever being empty, which getAvailableResolutions() uses as its
            // sign that nothing was built.
            return { defaultResolution };
        }

        // A screen with one mode still gets a choice. From 1280 x 720 alone the list becomes 1280
        // x 720, 800 x 600 and 640 x 480; 1024 x 768 is too high and 1280 x 600 is not narrower.
        if ( modes.size() == 1 && isSmallerInBoth( defaultResolution, modes.front() ) ) {
            // A copy, because push_back may move the elements and leave a reference to the first
            // one dangling.
            const Size largest = modes.front();
            for ( const Size & size : commonResolutions ) {
                if ( isSmallerInBoth( size, largest ) ) {
                    modes.push_back( size );
                }
            }
            SortResolutions( modes );
        }

        return modes;
    }

    // Picks the size with the least sum of relative differences in width and height. For 1000 x
    // 700, the size 1024 x 768 scores 0.024 + 0.097 = 0.121 and beats 1280 x 720 with 0.28 + 0.029
    // = 0.309. An exact match scores 0.
    Size findClosestResolution( const std::vector<Size> & resolutions, const Size & request )
    {
        if ( resolutions.empty() ) {
            return request;
        }

        // At least 1, so that a zero or negative request cannot divide by zero; such a request
        // ends up at the size with the smallest sum of width and height.
        const double width = std::max( request.width, 1 );
        const double height = std::max( request.height, 1 );
        const auto score = [width, height]( const Size & size ) {
            return std::fabs( size.width - width ) / width + std::fabs( size.height - height ) / height;
        };

        Size best = resolutions.front();
        double bestScore = score( best );
        for ( const Size & size : resolutions ) {
            const double sizeScore = score( size );
            // Strictly less, so on a tie the earlier entry stays, which is the larger one in a
            // list sorted by SortResolutions().
            if ( sizeScore < bestScore ) {
                best = size;
                bestScore = sizeScore;
            }
        }
        return best;
    }
} // namespace norvane
