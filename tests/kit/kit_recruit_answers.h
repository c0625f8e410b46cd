// An answerer of the recruit and dwelling windows for the town screens' tests: it notes
// what each window was offered and lets the recruit window take a set number of
// creatures, at most what it is offered.
// Header-only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "dialog_game.h"
#include "monster.h"
#include "troop.h"

namespace kit {
    struct RecruitAnswers
    {
        // Monster id and the number offered.
        std::vector<std::pair<int, uint32_t>> recruitOffers;
        std::vector<std::pair<int, uint32_t>> dwellingInfos;
        // How many the recruit window takes of what it is offered.
        uint32_t take{ 0 };
    };

    class RecruitAnswerer : public Dialog::Answerer
    {
    public:
        explicit RecruitAnswerer( RecruitAnswers & answers )
            : _answers( answers )
        {}

        Troop RecruitMonster( const Monster & monster, const uint32_t available, bool /* allowDowngrade */, int32_t /* offset */ ) override
        {
            _answers.recruitOffers.emplace_back( monster.GetID(), available );
            return Troop( monster, std::min( _answers.take, available ) );
        }

        void DwellingInfo( const Monster & monster, const uint32_t available ) override
        {
            _answers.dwellingInfos.emplace_back( monster.GetID(), available );
        }

    private:
        RecruitAnswers & _answers;
    };
} // namespace kit
