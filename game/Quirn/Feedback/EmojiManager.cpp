/*
 * Plays one of four bound particle systems, chosen by comparing the given name.
 */
#include "Quirn/Feedback/EmojiManager.h"

#include "engine/content/ComponentRegistry.h"

namespace Quirn::Common {

void EmojiManager::describe(engine::Fields<EmojiManager>& f) {
    f.field("derp", &EmojiManager::derp);
    f.field("cool", &EmojiManager::cool);
    f.field("disappointed", &EmojiManager::disappointed);
    f.field("happy", &EmojiManager::happy);
    f.method("PlayEmoji", &EmojiManager::PlayEmoji);
}

void EmojiManager::PlayEmoji(const std::string& emoji) {
    // The comparison is exact and case-sensitive, so "Cool" matches nothing here and ends in the
    // last branch.
    if (emoji == "derp") derp->play();
    else if (emoji == "cool") cool->play();
    else if (emoji == "disappointed") disappointed->play();
    else happy->play();
}

} // namespace Quirn::Common

ENGINE_COMPONENT(Quirn::Common::EmojiManager, "EmojiManager");
