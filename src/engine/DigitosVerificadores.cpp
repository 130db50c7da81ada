/*
 * Checks the two check digits of CPF and CNPJ numbers. The text is first reduced to its digits.
 * Any other character except the allowed separators rejects the text. A text with no digits
 * passes. A wrong digit count or all-equal digits fails. Each check digit is then a weighted sum
 * taken mod 11 and then mod 10.
 */
#include "engine/DigitosVerificadores.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

namespace {

// The digits of an acceptable text, or nothing when a character is not allowed.
std::optional<std::vector<int>> digitosAceitos(const QString& texto)
{
    // Separators are dropped, so "123.456.789-09" and "12345678909" give the same digit list.
    std::vector<int> digitos;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos.push_back(c.unicode() - u'0');
        else if (c != u' ' && c != u'-' && c != u'.' && c != u'/' && c != u'_')
            return std::nullopt;
    }
    return digitos;
}

// Reads front(), so the list must not be empty; both callers check the length before calling.
bool todosIguais(const std::vector<int>& d)
{
    for (int x : d) {
        if (x != d.front())
            return false;
    }
    return true;
}

// A remainder of 10 becomes digit 0: a sum of 285 gives 285 % 11 = 10, then 0.
int digito(int soma)
{
    return (soma % 11) % 10;
}

} // namespace

bool cpfValido(const QString& texto)
{
    const auto d = digitosAceitos(texto);
    if (!d)
        return false;
    // A text of only mask characters, such as "___.___.___-__", has no digits and counts as valid.
    if (d->empty())
        return true;
    if (d->size() != 11 || todosIguais(*d))
        return false;
    int soma = 0;
    // Weights 1 to 9 on the first nine digits: for 123456789 the sum is 285, so the first check
    // digit is 0.
    for (int i = 0; i < 9; ++i)
        soma += (i + 1) * (*d)[i];
    const int c1 = digito(soma);
    if ((*d)[9] != c1)
        return false;
    soma = 0;
    // The second digit weighs digits 1 to 8 by their index and the first check digit by 9: for
    // 123456789 the sum is 240 + 9·0, 240 % 11 = 9, so "123.456.789-09" is valid.
    for (int i = 1; i < 9; ++i)
        soma += i * (*d)[i];
    soma += 9 * c1;
    return (*d)[10] == digito(soma);
}

bool cnpjValido(const QString& texto)
{
    static constexpr std::array<int, 12> kPesos1 = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr std::array<int, 13> kPesos2 = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto d = digitosAceitos(texto);
    if (!d)
        return false;
    if (d->empty())
        return true;
    if (d->size() != 14 || todosIguais(*d))
        return false;
    int soma = 0;
    // The first check digit covers the first twelve digits; the second repeats the sum over
    // thirteen, with the first check digit included under the last weight.
    for (std::size_t i = 0; i < kPesos1.size(); ++i)
        soma += kPesos1[i] * (*d)[i];
    if ((*d)[12] != digito(soma))
        return false;
    soma = 0;
    for (std::size_t i = 0; i < kPesos2.size(); ++i)
        soma += kPesos2[i] * (*d)[i];
    return (*d)[13] == digito(soma);
}

} // namespace engine
