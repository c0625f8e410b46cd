// Stand-ins until the construction window exists: it closes at once, nothing is hired or
// bought, and the town has no map picture.
#include "castle.h"
#include "dialog.h"

int Castle::openConstructionDialog( uint32_t & /* building */ )
{
    return 0;
}

int Castle::DialogBuyHero( const Heroes * /* hero */ ) const
{
    return Dialog::CANCEL;
}

int Castle::DialogBuyCastle( const bool /* buttons */ ) const
{
    return Dialog::CANCEL;
}

void Castle::DrawImageCastle( const norvane::Point & /* point */ ) const {}
