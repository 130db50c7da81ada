#include "controls/TaxIdRules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace controls {

namespace {

constexpr std::array<int, 12> kCnpjWeights1 = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 13> kCnpjWeights2 = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};

// The digits of the text, or nothing when a character is not allowed.
std::optional<std::vector<int>> digitsOf(QStringView text)
{
    std::vector<int> digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.push_back(c.unicode() - u'0');
        else if (c != u' ' && c != u'-' && c != u'.' && c != u'/' && c != u'_')
            return std::nullopt;
    }
    return digits;
}

bool allEqual(const std::vector<int>& d)
{
    return std::all_of(d.begin(), d.end(), [&](int x) { return x == d.front(); });
}

} // namespace

bool cpfValid(QStringView text)
{
    const auto digits = digitsOf(text);
    if (!digits)
        return false;
    const std::vector<int>& d = *digits;
    if (d.empty())
        return true;
    if (d.size() != 11 || allEqual(d))
        return false;
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += (i + 1) * d[i];
    const int c1 = sum % 11 % 10;
    if (d[9] != c1)
        return false;
    sum = 0;
    for (int i = 1; i < 9; ++i)
        sum += i * d[i];
    sum += 9 * c1;
    return d[10] == sum % 11 % 10;
}

bool cnpjValid(QStringView text)
{
    const auto digits = digitsOf(text);
    if (!digits)
        return false;
    const std::vector<int>& d = *digits;
    if (d.empty())
        return true;
    if (d.size() != 14 || allEqual(d))
        return false;
    int sum = 0;
    for (std::size_t i = 0; i < kCnpjWeights1.size(); ++i)
        sum += kCnpjWeights1[i] * d[i];
    if (d[12] != sum % 11 % 10)
        return false;
    sum = 0;
    for (std::size_t i = 0; i < kCnpjWeights2.size(); ++i)
        sum += kCnpjWeights2[i] * d[i];
    return d[13] == sum % 11 % 10;
}

} // namespace controls
