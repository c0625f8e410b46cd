#include "battle_board.h"

#include "game_static.h"
#include "tools.h"
#include "translations.h"

std::string Battle::Board::GetMoatInfo()
{
    std::string text =
        Translation::gettext( "The Moat reduces by -%{count} the defense skill of any unit and slows to half movement rate." );
    StringReplace( text, "%{count}", static_cast<int>( GameStatic::GetBattleMoatReduceDefense() ) );
    return text;
}
