#include "battle_animation.h"

#include <gtest/gtest.h>

#include "agg.h"
#include "kit_dataset.h"
#include "monster.h"

TEST( AnimationReference, HoldsTheMonstersRecordOrTheDefault )
{
    kit::IsolatedRoots roots;
    ASSERT_TRUE( kit::makeDataset( roots.first() ) );
    ASSERT_TRUE( AGG::ReadDataDir() );

    EXPECT_EQ( AnimationReference( Monster::PEASANT ).getMoveSpeed(), static_cast<int>( kit::datasetPeasantRecord().moveSpeed ) );
    // The Ranger's record is the Archer's, walked faster.
    EXPECT_EQ( AnimationReference( Monster::RANGER ).getMoveSpeed(), 380 );

    // No record in the archives, or no creature behind the id.
    for ( const int id : { static_cast<int>( Monster::GOBLIN ), 0, -1, 67, 71, 1000 } ) {
        EXPECT_EQ( AnimationReference( id ).getMoveSpeed(), 450 ) << id;
    }

    // A copy is a value of its own.
    AnimationReference copy( Monster::UNKNOWN );
    copy = AnimationReference( Monster::PEASANT );
    EXPECT_EQ( copy.getMoveSpeed(), static_cast<int>( kit::datasetPeasantRecord().moveSpeed ) );
}
