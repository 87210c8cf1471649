// One dialog at a time in a process: the terminal it draws on and the error trap
// it runs with belong to the whole process, and two dialogs at once would share them.
#pragma once

namespace fileopen {

// Held for as long as a dialog runs. Taken again on the thread that holds it (as
// chooseFile does around its dialog), it adds nothing; while another thread holds
// it, taking it throws Error.
class DialogClaim {
  public:
    DialogClaim();
    DialogClaim(const DialogClaim&) = delete;
    DialogClaim& operator=(const DialogClaim&) = delete;
    ~DialogClaim();

  private:
    bool taken_ = false;  // this claim took it, and gives it back
};

}  // namespace fileopen
