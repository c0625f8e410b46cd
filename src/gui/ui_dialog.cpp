#include "ui_dialog.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include "cursor.h"
#include "dialog.h"
#include "dialog_frame.h"
#include "dialog_message.h"
#include "localevent.h"
#include "logging.h"
#include "screen.h"
#include "ui_button_group.h"

namespace {
    // The width of the frame's inner area: texts are broken to it and element rows spread over it.
    constexpr int32_t compositeWidth = 244;
    constexpr int32_t compositeTopMargin = 10;
    constexpr int32_t compositeTitleGap = 10;
    constexpr int32_t compositeBodyGap = 20;
    constexpr int32_t compositeEmptyBodyGap = 10;
    constexpr int32_t compositeRowGap = 10;
    // Reserved beside every element of a row when deciding whether one more still fits.
    constexpr int32_t compositeElementSpacing = 10;

    void outputInTextSupportMode( const norvane::TextBase & title, const norvane::TextBase & body, const int buttons )
    {
        if ( !Logging::isTextSupportModeEnabled() ) {
            return;
        }
        std::cerr << "----------" << std::endl;
        std::cerr << title.text() << std::endl;
        std::cerr << std::endl;
        std::cerr << std::endl;
        std::cerr << body.text() << std::endl;
        Dialog::writeButtonChoicesForTextSupport( buttons );
        std::cerr << "----------" << std::endl;
    }

    struct CompositeRow
    {
        int32_t widest{ 0 };
        int32_t tallest{ 0 };
        int32_t count{ 0 };
    };

    struct CompositePlacedElement
    {
        const norvane::DialogElement * element;
        size_t row;
        int32_t index;
        norvane::Point point;
    };

    // Greedy rows in list order: an element joins the current row while every element of the row, counted as wide as
    // the widest one with its spacing, still fits into the content width.
    std::vector<CompositeRow> buildCompositeRows( const std::vector<const norvane::DialogElement *> & elements,
                                                  std::vector<CompositePlacedElement> & placed )
    {
        std::vector<CompositeRow> rows;
        for ( const norvane::DialogElement * element : elements ) {
            if ( element == nullptr ) {
                continue;
            }
            const norvane::Size & size = element->area();
            if ( !rows.empty() ) {
                CompositeRow & row = rows.back();
                const int64_t widest = std::max( row.widest, size.width );
                if ( ( widest + compositeElementSpacing ) * ( int64_t{ row.count } + 1 ) <= compositeWidth ) {
                    placed.push_back( { element, rows.size() - 1, row.count, {} } );
                    row.widest = static_cast<int32_t>( widest );
                    row.tallest = std::max( row.tallest, size.height );
                    ++row.count;
                    continue;
                }
            }
            placed.push_back( { element, rows.size(), 0, {} } );
            rows.push_back( { size.width, size.height, 1 } );
        }
        return rows;
    }

    // The rectangle that every placed element covers.
    norvane::Rect elementsBounds( const std::vector<CompositePlacedElement> & placed )
    {
        int32_t left = placed.front().point.x;
        int32_t top = placed.front().point.y;
        int32_t right = left;
        int32_t bottom = top;
        for ( const CompositePlacedElement & item : placed ) {
            const norvane::Size & size = item.element->area();
            left = std::min( left, item.point.x );
            top = std::min( top, item.point.y );
            right = std::max( right, item.point.x + size.width );
            bottom = std::max( bottom, item.point.y + size.height );
        }
        return { left, top, right - left, bottom - top };
    }
} // namespace

int norvane::showMessage( const TextBase & title, const TextBase & body, int buttons, const std::vector<const DialogElement *> & elements )
{
    // A box with buttons closes only through one of them: without any it could never be closed.
    if ( buttons != Dialog::BUTTONS_NONE && !Dialog::isStandardButtonSet( buttons ) ) {
        ERROR_LOG( "Button set " << buttons << " has no buttons, showing OK instead." );
        buttons = Dialog::BUTTONS_OK;
    }

    outputInTextSupportMode( title, body, buttons );

    // Measuring: the title part, then the body, then the rows of elements.
    const int32_t titlePart = title.empty() ? compositeTopMargin : title.height( compositeWidth ) + compositeTopMargin + compositeTitleGap;
    const int32_t bodyHeight = body.height( compositeWidth );
    const int32_t textHeight = titlePart + bodyHeight;

    std::vector<CompositePlacedElement> placed;
    const std::vector<CompositeRow> rows = buildCompositeRows( elements, placed );

    const int32_t firstRowTop = textHeight + ( bodyHeight > 0 ? compositeBodyGap : compositeEmptyBodyGap );
    int32_t contentHeight = textHeight;
    if ( !rows.empty() ) {
        contentHeight = firstRowTop + compositeRowGap * static_cast<int32_t>( rows.size() - 1 );
        for ( const CompositeRow & row : rows ) {
            contentHeight += row.tallest;
        }
    }

    const bool hasButtons = buttons != Dialog::BUTTONS_NONE;
    // Acquired in this order and released in reverse: the buttons go first, then the frame puts the screen back, then
    // the cursor comes back.
    const CursorRestorer cursorRestorer( hasButtons, 0x1000 );
    const Dialog::FrameBox frame( contentHeight, hasButtons );
    const Rect & area = frame.area;

    Display & display = Display::instance();
    title.draw( area.x, area.y + compositeTopMargin, compositeWidth, display );
    body.draw( area.x, area.y + titlePart, compositeWidth, display );

    // Every row's cells are as wide as its widest element and share the width with equal gaps; each element is
    // centred in its cell and stands on the row's bottom line.
    int32_t rowTop = firstRowTop;
    for ( size_t i = 0; i < placed.size(); ++i ) {
        CompositePlacedElement & item = placed[i];
        if ( i > 0 && item.row != placed[i - 1].row ) {
            rowTop += rows[placed[i - 1].row].tallest + compositeRowGap;
        }
        const CompositeRow & row = rows[item.row];
        const Size & size = item.element->area();
        const int32_t gap = ( compositeWidth - row.count * row.widest ) / ( row.count + 1 );
        item.point.x = area.x + gap + item.index * ( row.widest + gap ) + ( row.widest - size.width ) / 2;
        item.point.y = area.y + rowTop + row.tallest - size.height;
    }

    // An element wider than the frame reaches past it: what it covers there is kept too. Released before the frame,
    // so that the frame's own restoring presents the whole screen as it was.
    std::unique_ptr<ImageRestorer> overhang;
    if ( !placed.empty() ) {
        const Rect covered = elementsBounds( placed );
        overhang = std::make_unique<ImageRestorer>( display, covered.x, covered.y, covered.width, covered.height );
    }
    for ( const CompositePlacedElement & item : placed ) {
        item.element->draw( display, item.point );
    }

    ButtonGroup group( area, buttons );
    group.draw( display );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    while ( le.HandleEvents( true, false ) ) {
        if ( hasButtons ) {
            for ( const CompositePlacedElement & item : placed ) {
                item.element->processEvents( item.point );
            }
        }
        else if ( !le.MousePressRight() ) {
            break;
        }

        const int result = group.processEvents();
        if ( result != Dialog::ZERO ) {
            return result;
        }
    }
    return Dialog::ZERO;
}
