// The screen: the one 8-bit frame that every screen of the game draws into, the render engine that shows it in a
// window through SDL, and the mouse cursor shown by the system or drawn into the frame.
//
// Display::instance() is the frame, a single-layer Image built on first use together with its engine (engine()) and
// its cursor (cursor()). Screens draw into it with the drawing primitives and present the whole frame or one rectangle
// with render(). The frame stays 8-bit: a presentation converts only the presented rectangle through a 256-entry
// colour table built from the screen palette, so palette changes and colour cycling rebuild that table and never
// rewrite frame pixels.
//
// The screen palette is 768 bytes, 8 bits per component: the game palette times 4 unless changePalette was given
// another palette, which its owner keeps alive while it is shown.
//
// Without a window (before the first resize, after release, or when SDL refuses one) the frame still works: drawing
// goes on and presentations show nothing.
//
// Main thread only; nothing here is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image.h"
#include "math_base.h"

namespace norvane {
    class BaseRenderEngine;
    class Cursor;

    class Display : public Image
    {
    public:
        // Called before a frame is presented with an empty colour table; returning true means the table now holds new
        // colours and the whole frame must be presented with them.
        using PreRenderProcessing = bool ( * )( std::vector<uint8_t> & colourTable );
        // Called after every presentation.
        using PostRenderProcessing = void ( * )();

        static Display & instance();

        Display( const Display & ) = delete;
        Display & operator=( const Display & ) = delete;

        ~Display() override;

        // Sizes the window and the frame. The engine may choose the closest resolution it offers instead of the
        // request; the frame takes whatever size was chosen, black (colour 0) and fully transparent in its transform
        // layer. False when the engine could not open a window of that size: the frame still has the size, but
        // nothing shows it, so a caller that must be seen puts the previous size back.
        bool resize( int32_t width, int32_t height ) override;

        bool isDefaultSize() const;

        // Presents the whole frame.
        void render();

        // Presents a rectangle of the frame, together with the rectangle presented before it and, when the cursor is
        // drawn into the frame, the cursor's place.
        void render( const Rect & area );

        // Replaces both frame hooks; null switches a hook off.
        void subscribe( PreRenderProcessing preprocessing, PostRenderProcessing postprocessing );

        // Shows the frame through another palette of 768 bytes (8 bits per component), or through the game palette
        // when null; a forced change re-reads the game palette.
        void changePalette( const uint8_t * palette = nullptr, bool forceDefaultPaletteUpdate = false ) const;

        // Makes foreign memory (frame-sized, rows without padding) the frame's image layer; null unlinks.
        void linkRenderSurface( uint8_t * surface );

        // Closes the window and empties the frame.
        void release();

        // For tests that need an engine of their own (a given list of sizes, a window that cannot be made): closes the
        // window, empties the frame and shows it through that engine from the next resize on; null puts a new engine
        // of the program's own kind back. The game never calls it.
        void installEngine( std::unique_ptr<BaseRenderEngine> engine );

        uint8_t * image() override;
        const uint8_t * image() const override;

    private:
        friend BaseRenderEngine & engine();
        friend Cursor & cursor();

        Display();

        void _renderFrame( const Rect & area ) const;

        std::unique_ptr<BaseRenderEngine> _engine;
        std::unique_ptr<Cursor> _cursor;
        PreRenderProcessing _preprocessing{ nullptr };
        PostRenderProcessing _postprocessing{ nullptr };
        uint8_t * _renderSurface{ nullptr };
        // What the previous presentation changed on screen.
        Rect _prevRoi;
    };

    // What shows the display: a window, its mode and the presentation of the frame.
    class BaseRenderEngine
    {
    public:
        BaseRenderEngine( const BaseRenderEngine & ) = delete;
        BaseRenderEngine & operator=( const BaseRenderEngine & ) = delete;

        virtual ~BaseRenderEngine() = default;

        // Without a window only the wished mode flips, so that start-up can choose full screen before the window exists.
        virtual void toggleFullScreen() { _isFullScreen = !_isFullScreen; }

        virtual bool isFullScreen() const { return _isFullScreen; }

        // Largest first.
        virtual std::vector<Size> getAvailableResolutions() const { return {}; }

        virtual void setTitle( const std::string & title ) = 0;

        virtual void setIcon( const Image & /* icon */ ) {}

        // The window's place and size on the desktop.
        virtual Rect getActiveWindowROI() const { return {}; }

        // The desktop mode of the screen that holds the window.
        virtual Size getCurrentScreenResolution() const { return {}; }

        // Takes effect with the next renderer.
        virtual void setVSync( bool enable ) = 0;

        // Closes the window.
        virtual void clear() = 0;

        virtual void render( const Display & display, const Rect & area ) = 0;

        // Opens a window for a frame of the closest offered size to the request, which receives the chosen size.
        virtual bool allocate( int32_t & width, int32_t & height, bool isFullScreen ) = 0;

        virtual bool isMouseCursorActive() const = 0;

        // Rebuilds the colour table: palette index i is shown as the screen palette's colour of table[i]. Tables that
        // do not have 256 entries are ignored.
        virtual void updatePalette( const std::vector<uint8_t> & colourIds ) = 0;

        // Makes the memory the display's image layer (null unlinks).
        void linkRenderSurface( uint8_t * surface ) const;

    protected:
        BaseRenderEngine() = default;

    private:
        bool _isFullScreen{ false };
    };

    // The mouse cursor: the current picture and the way it is shown, as the system's colour cursor or drawn into each
    // presented frame by the display (software emulation, used while a game controller moves the pointer).
    class Cursor
    {
    public:
        Cursor( const Cursor & ) = delete;
        Cursor & operator=( const Cursor & ) = delete;

        virtual ~Cursor() = default;

        virtual void show( bool enable ) { _show = enable; }

        virtual bool isVisible() const { return _show; }

        // (offsetX, offsetY) is the hot spot: the pixel of the picture that sits on the pointer.
        virtual void update( const Image & image, int32_t offsetX, int32_t offsetY ) { _image = Sprite( image, offsetX, offsetY ); }

        virtual void enableSoftwareEmulation( bool /* enable */ ) {}

        // Whether the window has the mouse focus.
        bool isFocusActive() const;

        bool isSoftwareEmulation() const { return _emulation; }

        // The picture; in software emulation its offset is its place on the frame.
        Sprite & image() { return _image; }

        const Sprite & image() const { return _image; }

        // Called after every switch of the emulation mode, so that the current picture is handed over again.
        void setRefreshCallback( void ( *callback )() ) { _refreshCallback = callback; }

    protected:
        Cursor() = default;

        Sprite _image;
        bool _emulation{ false };
        bool _show{ false };
        void ( *_refreshCallback )(){ nullptr };
    };

    // The display's engine and cursor; both build the display when needed.
    BaseRenderEngine & engine();
    Cursor & cursor();

    // The frame sizes offered from the sizes of the screen's display modes: largest first (by width, then height),
    // nothing below 640 x 480. A screen that offers nothing usable gets 640 x 480; one that offers a single size above
    // 640 x 480 also gets the common sizes below it.
    std::vector<Size> buildResolutionList( std::vector<Size> modes );

    // The offered size closest to the request by the sum of the relative differences of width and height; on a tie
    // the earlier (larger) one. An empty list gives the request.
    Size findClosestResolution( const std::vector<Size> & resolutions, const Size & request );
} // namespace norvane
