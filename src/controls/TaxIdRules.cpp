#include "controls/TaxIdRules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace controls {

namespace {

// The second CPF weight of a digit is its position; the first check digit, already compared,
// stands in the sum with weight 9.
constexpr std::array<int, 9> kCpfWeights1 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr std::array<int, 10> kCpfWeights2 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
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

// The check digit of the leading digits under the weights: the weighted sum modulo 11, with 10
// counting as 0.
int checkDigit(const std::vector<int>& d, std::span<const int> weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += weights[i] * d[i];
    return sum % 11 % 10;
}

// A number of one digit more than the second weights, its last two digits the check digits
// of the ones before them.
bool checkDigitsValid(QStringView text, std::span<const int> weights1, std::span<const int> weights2)
{
    const auto digits = digitsOf(text);
    if (!digits)
        return false;
    const std::vector<int>& d = *digits;
    if (d.empty())
        return true;
    const std::size_t size = weights2.size() + 1;
    if (d.size() != size || allEqual(d))
        return false;
    return d[size - 2] == checkDigit(d, weights1) && d[size - 1] == checkDigit(d, weights2);
}

} // namespace

bool cpfValid(QStringView text)
{
    return checkDigitsValid(text, kCpfWeights1, kCpfWeights2);
}

bool cnpjValid(QStringView text)
{
    return checkDigitsValid(text, kCnpjWeights1, kCnpjWeights2);
}

} // namespace controls
