#pragma once
#include <memory>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/task.h"

namespace home {

class GiftCodePopup;

// Redeems a gift code: reads its storage object, uses the code up on the server, and only then pays its
// rewards, so that a code pays once however many devices read it. Lives as long as the main-menu
// container; reports to the popup it was last handed.
class GiftCodeLogic : public std::enable_shared_from_this<GiftCodeLogic> {
 public:
  static constexpr const char* kWrongCode = "کد اشتباه است";
  static constexpr const char* kNoGift = "هدیه دریافت نشد";
  static constexpr const char* kConnectionError = "خطا در برقراری ارتباط";
  // "delete_gift_code"'s answers when this call removed the code, and when the code was already gone
  // (another device used it up after this one read it).
  static constexpr int kDeletedStatus = 200;
  static constexpr int kGoneStatus = 404;

  enum class DeleteResult { kDeleted, kGone, kFailed };

  void Initialize(GiftCodePopup* giftCodePopup);

  // One redemption at a time: a call while one runs ends at once. A failed read, an unreadable code or
  // a server that cannot be reached fails the task, and nothing is paid.
  engine::Task<> TryToGetGift(std::string code);
  // Whether this call removed the code from the server (the only answer that lets it pay), found it
  // gone, or got no usable answer. A failure to reach the server fails the task.
  engine::Task<DeleteResult> DeleteGiftCode(std::string code);

  bool IsRedeeming() const { return _redeeming; }

 private:
  void ShowError(const std::string& message);

  engine::Ref<GiftCodePopup> _giftCodePopup;
  bool _redeeming = false;
};

}  // namespace home
