#include "sheet/TabulaDoc.h"

namespace sheet {

bool CTabulaDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) {
        return false;
    }
    fileValue_ = kNewDocumentFileValue;
    sheetGrid_ = std::make_unique<CTabulaGrid>();
    return true;
}

void CTabulaDoc::Serialize(platform::CArchive& archive) {
    if (archive.IsStoring()) {
        archive << fileValue_;
        // The sheet's own contents are not part of the file.
        return;
    }
    int32_t value = 0;
    archive >> value;
    fileValue_ = value;
    sheetGrid_ = std::make_unique<CTabulaGrid>();
}

}  // namespace sheet
