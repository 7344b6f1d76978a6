#pragma once
// The settings store: "prefs.conf" and what the app keeps of it besides the record in
// Game::settings. It owns the file's worker (the start's preread and every write, in
// order, each write atomic), the worker that frees records the app let go, the shape
// of the file (every member's fingerprint and place), the marks of members edited in
// place since the last call, and the list handed out for a cart of a single row.
// Game's store operations (aa_readwriteSOL and the rest) are made of its calls; the
// steps that touch the app (versions, defaults, refreshes) stay with Game.
#include "platform/json/RecordPool.hpp"
#include "platform/runtime/BackgroundQueue.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/SharedInstance.hpp"
#include "src/utils/ProductSearchIndex.hpp"
#include "src/utils/SettingsFile.hpp"

#include <boost/json.hpp>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class SettingsStore {
 public:
  // The store the app's calls reach (see SharedInstance): the launcher owns it and ends
  // it after the other workers.
  using Shared = lumo::SharedInstance<SettingsStore>;
  static SettingsStore& shared() { return Shared::get(); }

  SettingsStore() = default;
  // Frees what is queued for freeing, then lands every queued write.
  ~SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The root one call works on, with the members serialized on the way.
  struct Call {
    boost::json::object root;
    SettingsFile::Shape shape;  // of the file
    bool canonical = false;     // the file's bytes are the serialization of what it read
    SerializedMembers serialized;
  };
  // The stored root, taken from settings (which gives up its members) while the file
  // is the one the store last read or wrote, else read from the file (the preread when
  // it is still the file's). The members named in replaced are left null for their new
  // values.
  Call take(const std::filesystem::path& file, boost::json::value& settings, const std::vector<std::string>& replaced);
  // Queues the write of the call's root unless the file already holds exactly its
  // bytes. untouched tells the members the call left as the file holds them: they keep
  // their bytes there.
  void store(const std::filesystem::path& file, Call& call, const std::function<bool(std::string_view)>& untouched);

  // The member of settings to edit in place; the next take reads it back from the file.
  boost::json::value& edited(boost::json::value& settings, std::string_view member);

  // Starts reading the file on the file's worker; gatherSearchTexts gathers the stored
  // products' search texts there too, from the root read.
  using GatherSearchTexts = std::function<ProductSearchIndex::Gathered(const boost::json::object& root)>;
  void preread(const std::filesystem::path& file, GatherSearchTexts gatherSearchTexts);
  // Runs done on loop's thread once the preread has finished: at once when none is
  // running, else at a later turn, so that the event thread never waits for it.
  void afterPreread(lumo::EventLoop& loop, std::function<void()> done);
  // The search texts gathered with the preread that the last take used, once.
  std::optional<ProductSearchIndex::Gathered> takePrereadSearchTexts();

  // Blocks until every write queued so far has landed (or failed).
  void flush() { writer_.flush(); }
  // Frees a record on a worker: taking a catalogue apart takes tens of milliseconds.
  void dispose(boost::json::value record);

  // The list handed out for a cart whose rows hold one row: first an edit of the list
  // handed out before reaches row (when row is still that list's row), then the list
  // holds row when listed (else nothing). An edit of its element thus reaches the cart
  // the next time the rows are read, and the cart keeps its single-row shape meanwhile.
  boost::json::array& singleRowList(boost::json::value* row, bool listed);

 private:
  // What the store knows of the file without a second copy of the record: the shape of
  // the root last read or written, the root's members beside "data", and whether the
  // file is that root's serialization.
  struct KnownFile {
    bool valid = false;
    std::filesystem::path path;
    SettingsFile::Shape shape;
    bool canonical = false;
    boost::json::object rootBesideData{lumo::json::RecordPool::storage()};  // "data" is null here
    std::optional<lumo::fileio::FileStamp> stamp;  // as read, when no write was queued since
    bool wroteSinceRead = false;
    std::set<std::string, std::less<>> edited;  // members of settings edited in place since
  };
  // What the queued writes have done so far (the file's worker writes it).
  struct Writes {
    std::mutex mutex;
    std::size_t queued = 0;
    std::filesystem::path lastFile;
    std::optional<lumo::fileio::FileStamp> lastStamp;  // nothing when the last write failed
  };
  // The read started at start, handed to the first take.
  struct Preread {
    std::mutex mutex;
    std::condition_variable done;
    std::filesystem::path file;
    bool running = false;
    std::optional<SettingsFile::Read> result;
    std::optional<ProductSearchIndex::Gathered> searchTexts;  // of result's products
  };
  struct SingleRowCopy {
    boost::json::array list;
    boost::json::value handedOut;
  };

  Call fromRead(const std::filesystem::path& file, SettingsFile::Read read);
  std::optional<Call> fromSettings(const std::filesystem::path& file, boost::json::value& settings,
                                   const std::vector<std::string>& replaced);
  bool keepsStoredValue(const SettingsFile::MemberFingerprint& member, const boost::json::value& value, Call& call);
  bool fileIsKnown(const std::filesystem::path& file);
  std::optional<SettingsFile::Read> takePreread(const std::filesystem::path& file);
  void write(const std::filesystem::path& file, SettingsFile::FileContent content);
  bool holdsLastWrite(const std::filesystem::path& file);

  KnownFile known_;
  Writes writes_;
  Preread preread_;
  std::optional<ProductSearchIndex::Gathered> searchTextsTaken_;
  SingleRowCopy singleRow_;
  // Ended in reverse: the disposer first, the file's worker last.
  lumo::BackgroundQueue writer_;
  lumo::BackgroundQueue disposer_;
};
