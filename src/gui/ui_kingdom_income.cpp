/*
 * Fetches the kingdom's income once, hands it to the resource message, which pictures only the
 * positive amounts, and drops the code of the closing button.
 */
#include "ui_kingdom_income.h"

#include "kingdom.h"
#include "translations.h"
#include "ui_dialog_element.h"
#include "ui_text.h"

void norvane::showKingdomIncome( const Kingdom & kingdom, const int buttons )
{
    const Text title( Translation::gettext( "Kingdom Income" ), { FontSize::NORMAL, FontColor::YELLOW } );
    const Text body( Translation::gettext( "Kingdom Income per day." ), { FontSize::NORMAL, FontColor::WHITE } );
    showResourceMessage( title, body, buttons, kingdom.GetIncome( Kingdom::INCOME_ALL ) );
}
