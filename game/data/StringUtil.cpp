// StringUtil: the shared instance and its split.
#include "game/data/StringUtil.h"

#include "game/net/FieldSplit.h"

StringUtil* StringUtil::sharedStrUtil() {
    static StringUtil instance;
    return &instance;
}

std::vector<std::string> StringUtil::split(std::string_view text, char sep) const {
    return FieldSplit::split(text, sep);
}
