#pragma once

#include <string>

#include "platform/Archive.h"
#include "platform/Object.h"

namespace platform {

// A document of the document/view framework: a title, a path, a modified
// flag, and the hooks the framework calls to start, read and write it.
class CDocument : public CObject {
  public:
    // Starts an empty document; false stops the new document.
    virtual bool OnNewDocument() {
        DeleteContents();
        SetModifiedFlag(false);
        return true;
    }
    virtual void DeleteContents() {}

    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }
    const std::u16string& GetTitle() const { return title_; }
    void SetTitle(const std::u16string& title) { title_ = title; }
    const std::string& GetPathName() const { return pathName_; }
    void SetPathName(const std::string& path) { pathName_ = path; }

  private:
    bool modified_ = false;
    std::u16string title_;
    std::string pathName_;
};

}  // namespace platform
