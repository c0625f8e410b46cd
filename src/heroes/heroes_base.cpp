#include "heroes_base.h"

#include "artifact.h"
#include "artifact_bag.h"

bool HeroBase::HaveSpellBook() const
{
    return GetBagArtifacts().isPresentArtifact( Artifact( Artifact::MAGIC_BOOK ) );
}
