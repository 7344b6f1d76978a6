#pragma once
// The app's worker threads, owned by the launcher for the run and ended in one fixed
// order when it ends, not in the order of static destruction: the answer parser first
// and the picture decoder next (nothing more is parsed or decoded for an app that is
// going), then the list sorter and the search texts' folder, and last the settings store, which frees what
// it was given to free and then lands every queued write. While it lives, each is the
// one its class's shared() gives.
#include "platform/display/PictureDecoder.hpp"
#include "platform/net/AnswerParser.hpp"
#include "platform/runtime/BackgroundQueue.hpp"
#include "src/ListSortFilter.hpp"
#include "src/utils/ProductSearchIndex.hpp"
#include "src/utils/SettingsStore.hpp"

namespace lumo::app {

class AppWorkers {
 public:
  AppWorkers() = default;
  AppWorkers(const AppWorkers&) = delete;
  AppWorkers& operator=(const AppWorkers&) = delete;

 private:
  // Members end in reverse: each owner before its worker, the store last.
  SettingsStore store_;
  SettingsStore::Shared::Owner storeOwner_{store_};
  BackgroundQueue searchFolder_;
  ProductSearchIndex::Folder::Owner searchFolderOwner_{searchFolder_};
  BackgroundQueue listSorter_;
  ListSortFilter::Sorter::Owner listSorterOwner_{listSorter_};
  PictureDecoder pictureDecoder_;
  PictureDecoder::Shared::Owner pictureDecoderOwner_{pictureDecoder_};
  net::AnswerParser answerParser_;
  net::AnswerParser::Shared::Owner answerParserOwner_{answerParser_};
};

}  // namespace lumo::app
