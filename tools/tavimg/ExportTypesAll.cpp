// The list of export types: each group of file types contributes its own.
#include "ExportTypes.h"

namespace tavimg {

std::vector<ExportType> AllExportTypes()
{
    std::vector<ExportType> all = RawExportTypes();
    return all;
}

}  // namespace tavimg
