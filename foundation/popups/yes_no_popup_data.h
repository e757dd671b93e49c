#pragma once
#include <functional>
#include <string>

namespace foundation {

// What a YesNoPopup shows and does; filled by the caller. Either callback may be left empty.
struct YesNoPopupData {
  std::string Title;
  std::string Message;
  std::string SubmitButtonTitle;
  std::string CancelButtonTitle;
  std::function<void()> OnSubmit;
  std::function<void()> OnCancel;
};

}  // namespace foundation
