// The kit's box answerer on the object-visit stage: it must refuse questions, close
// notices and spend listed keys on the boxes in the order they appear, whatever box
// comes, since the gallery walk and the damaged-map visits rely on it.
#include <string>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "dialog.h"
#include "dialog_message.h"
#include "kit_box_answers.h"
#include "object_visit.h"

namespace {
    class BoxAnswersStage : public visit_test::ObjectVisit
    {
    protected:
        static int ask( const std::string & text, const int buttons ) { return Dialog::Message( "Header", text, 2, buttons ); }
    };
} // namespace

TEST_F( BoxAnswersStage, QuestionsAreRefusedNoticesClosedAndListedKeysAnswerInOrder )
{
    kit::BoxAnswers boxes( &events() );

    EXPECT_EQ( ask( "Will you enter?", Dialog::BUTTONS_YES_NO ), Dialog::NO );
    EXPECT_EQ( ask( "Nothing happens.", Dialog::BUTTONS_OK ), Dialog::OK );
    EXPECT_EQ( ask( "Will you search?", Dialog::BUTTONS_YES_NO ), Dialog::NO );

    // Listed keys go to the next boxes, a notice taking one as well, and then refusing starts again.
    boxes.answer( { SDLK_RETURN, SDLK_RETURN, SDLK_ESCAPE } );
    EXPECT_EQ( ask( "Do you accept?", Dialog::BUTTONS_YES_NO ), Dialog::YES );
    EXPECT_EQ( ask( "They join you.", Dialog::BUTTONS_OK ), Dialog::OK );
    EXPECT_EQ( ask( "Do you pay?", Dialog::BUTTONS_YES_NO ), Dialog::NO );
    EXPECT_EQ( ask( "Do you pursue?", Dialog::BUTTONS_YES_NO ), Dialog::NO );
    EXPECT_EQ( boxes.dropAnswers(), 0U );

    // An Escape that leaves a notice on screen is followed by Enter, however often.
    for ( int notice = 0; notice < 3; ++notice ) {
        EXPECT_EQ( ask( "Notice " + std::to_string( notice ), Dialog::BUTTONS_OK ), Dialog::OK );
    }
    EXPECT_GT( boxes.takePollCount(), 0U );
    EXPECT_EQ( boxes.takePollCount(), 0U );
}
