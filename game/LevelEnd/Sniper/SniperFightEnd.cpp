/*
 * Closes the fight once: the first call ends the reload and reports the level completed, later
 * calls only return false.
 */
#include "LevelEnd/Sniper/SniperFightEnd.h"

#include "LevelEnd/Sniper/SniperReload.h"
#include "Quirn/State/GameManager.h"
#include "engine/services/PublishingSdk.h"

bool SniperFightEnd::End(SniperReload& reload) {
    if (over_) return false;
    over_ = true;
    reload.End();
    engine::PublishingSdk::instance().levelCompleted(engine::LevelType::Regular, Quirn::Common::GameManager::Instance()->playCounter);
    return true;
}
