#pragma once
// The application service: takes the JSON text of the form field "data", runs the
// request it names and gives the JSON answer whose top-level members name what they
// answer. Requests are served one at a time; the kept catalogue text an answer carries
// is joined to it after the lock is released.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/json/Json.hpp"
#include "server/AddressService.hpp"
#include "server/CartService.hpp"
#include "server/CatalogueAnswers.hpp"
#include "server/CatalogueCache.hpp"
#include "server/CustomerService.hpp"
#include "server/OrderService.hpp"

namespace lumo::shop {

class ShopDatabase;

class AppService {
 public:
  struct Reply {
    std::string body;
    std::string action;  // for the request log: the request's name, or what went wrong
    std::vector<CatalogueCache::Text> kept;  // the kept texts the body starts with, after its "{"
  };

  AppService(ShopDatabase& db, HashingPool& hashing);
  Reply handle(const std::string& data);

 private:
  // Handlers run with `lock` held over the service; sign-in and registration release it
  // while they hash.
  using Lock = std::unique_lock<std::mutex>;
  using Handler = void (AppService::*)(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  static const std::map<std::string, Handler, std::less<>>& handlers();
  // An answer's members and the kept catalogue texts that go with them.
  struct Answer {
    boost::json::object members;
    std::vector<CatalogueCache::Text> kept;
    std::string action;
  };
  Answer dispatch(const boost::json::value& envelope, Lock& lock);
  static std::string joined(const Answer& answer);
  // Adds a kept catalogue text to the answer being made.
  void keep(const CatalogueCache::Text& text) { kept_.push_back(text); }

  void firstLoad(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void productsUpdate(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void productStock(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void login(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void createCustomer(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void userUpdate(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void addToCart(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void addAddress(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void constants(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  void placeOrder(const boost::json::object& options, boost::json::object& answer, Lock& lock);
  // The signed-in customer's record, open carts, orders and addresses.
  void addCustomerMembers(std::int64_t customerId, boost::json::object& answer);

  std::mutex mutex_;
  CatalogueAnswers catalogue_;
  CatalogueCache cache_{catalogue_};
  std::vector<CatalogueCache::Text> kept_;  // of the answer being made, under the lock
  CustomerService customers_;
  AddressService addresses_;
  CartService carts_;
  OrderService orders_;
};

}  // namespace lumo::shop
