/*
 * Starts the settings as an empty object, not null, using the record pool's storage.
 */
#include "src/AppState.hpp"

#include "platform/json/RecordPool.hpp"
#include "src/layouts/EmbeddedAssets.hpp"

AppState::AppState()
    : settings(boost::json::object(lumo::json::RecordPool::storage())),
      l(EmbeddedAssets::words()),
      shopUrl(LUMO_SHOP_URL) {}
