// The list of export types: each group of file types contributes its own.
#include "ExportTypes.h"
#include "RleVerbs.h"

namespace tavimg {

std::vector<ExportType> AllExportTypes()
{
    std::vector<ExportType> all = RawExportTypes();
    for (ExportType& t : RleExportTypes()) all.push_back(std::move(t));
    return all;
}

}  // namespace tavimg
