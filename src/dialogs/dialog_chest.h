// The treasure chest's choice between its gold (for the hero's kingdom) and its
// experience (for the hero), each shown with what it adds to: the treasury's gold and the
// experience the hero still needs for the next level. The window changes nothing; the
// chest's owner acts on the answer.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

class Heroes;

namespace Dialog {
    // The experience the hero still needs for the next level; 0 once no further level can be reached.
    uint32_t experienceNeeded( const Heroes & hero );

    // The captions under the two pictures: the chest's gold with the treasury's gold of the hero's kingdom, and the
    // chest's experience with what the hero still needs.
    std::string chestGoldCaption( uint32_t gold, const Heroes & hero );
    std::string chestExperienceCaption( uint32_t experience, const Heroes & hero );
} // namespace Dialog

namespace Dialog::Windows {
    // True for the gold (its button or "default ready"), false for the experience (its button, "default exit" or the end
    // of the input).
    bool SelectGoldOrExp( const std::string & header, const std::string & message, uint32_t gold, uint32_t experience,
                          const Heroes & hero );
} // namespace Dialog::Windows
