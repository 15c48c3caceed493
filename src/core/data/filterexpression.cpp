/*
 * Parses filter text into a tree of FilterExpression nodes by recursive descent over a lexer that
 * holds one token of lookahead. Parser reads the first token on construction, and each parse
 * method consumes tokens through advance(), with precedence from loosest to tightest: or, and,
 * not, then a comparison or a parenthesised group. Any lexing or grammar fault throws FilterError
 * with the 1-based position of the token where it was found. parse() wraps Parser in a
 * process-wide cache guarded by a mutex, and fieldNames() walks the finished tree for the columns
 * it uses.
 */
#include "data/filterexpression.h"

#include "data/dataerror.h"

#include <QHash>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace {

// Each nested parenthesis or not raises the depth by one, and the check throws once the depth
// exceeds 100, so the 102nd nested level fails instead of exhausting the stack.
constexpr int kMaxDepth = 100;
// Once the cache reaches this size, parse() empties all of it before inserting, rather than
// evicting single entries.
constexpr qsizetype kCacheLimit = 4096;

struct Token
{
    enum class Type
    {
        End,
        LParen,
        RParen,
        Op,
        Text,
        Number,
        Name,
    };
    Type type = Type::End;
    QString text;           // Op: "=", "<>"...; Text: unquoted content; Name: the identifier
    QVariant number;        // Number: qint64 or double
    // Bracketed names are never read as keywords, so [and] or [Like] can name a column.
    bool bracketed = false; // Name written as [name]
    // Index of the token's first character, where any error raised while reading or rejecting the
    // token is reported.
    qsizetype position = 0;
};

class Parser
{
public:
    // The first token is read at once, so a lexing fault at the start of the text already throws
    // here.
    explicit Parser(const QString &text) : m_text(text) { advance(); }

    // Any token left after the top-level expression is an error: "a = 1 b" stops at b and throws
    // "unexpected 'b'".
    FilterExpression::Node parseAll()
    {
        FilterExpression::Node node = parseOr(0);
        if (m_token.type != Token::Type::End)
            error(u"unexpected '%1'"_s.arg(tokenText()));
        return node;
    }

private:
    using Node = FilterExpression::Node;

    [[noreturn]] void error(const QString &what) const
    {
        // One is added so that the first character of the text is reported as position 1.
        throw FilterError(u"filter \"%1\": %2 at position %3"_s.arg(m_text, what).arg(m_token.position + 1));
    }

    QString tokenText() const
    {
        switch (m_token.type) {
        case Token::Type::End:
            return u"end of text"_s;
        case Token::Type::LParen:
            return u"("_s;
        case Token::Type::RParen:
            return u")"_s;
        case Token::Type::Text:
            return u"'"_s + m_token.text + u"'"_s;
        case Token::Type::Number:
            return m_token.number.toString();
        case Token::Type::Op:
        case Token::Type::Name:
            break;
        }
        return m_token.text;
    }

    // Only unbracketed names match, compared without case, so AND, And and and count alike.
    bool isKeyword(QStringView word) const
    {
        return m_token.type == Token::Type::Name && !m_token.bracketed &&
               m_token.text.compare(word, Qt::CaseInsensitive) == 0;
    }

    // Skips blanks, then reads one token from m_pos and leaves m_token at End when the text is
    // used up. Tokens are tried in this order: parentheses, operators, quoted text, bracketed
    // names, numbers, identifiers.
    void advance()
    {
        const qsizetype n = m_text.size();
        while (m_pos < n && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_token = Token();
        m_token.position = m_pos;
        if (m_pos >= n)
            return;
        const QChar c = m_text.at(m_pos);
        if (c == u'(' || c == u')') {
            m_token.type = c == u'(' ? Token::Type::LParen : Token::Type::RParen;
            ++m_pos;
            return;
        }
        if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            m_token.type = Token::Type::Op;
            const QChar d = m_pos + 1 < n ? m_text.at(m_pos + 1) : QChar();
            // Two-character operators are tried before one-character ones, so "<=" is one token.
            // "!=" is stored as "<>" so both spellings compare alike, and a "!" without "="
            // throws.
            if ((c == u'<' && (d == u'>' || d == u'=')) || (c == u'>' && d == u'=') ||
                (c == u'!' && d == u'=')) {
                m_token.text = m_text.mid(m_pos, 2);
                m_pos += 2;
            } else if (c == u'!') {
                error(u"unexpected '!'"_s);
            } else {
                m_token.text = c;
                ++m_pos;
            }
            if (m_token.text == u"!="_s)
                m_token.text = u"<>"_s;
            return;
        }
        // Inside quoted text a doubled quote stands for one quote, so 'O''Neil' yields O'Neil.
        // Running out of text before the closing quote throws at the position of the opening
        // quote.
        if (c == u'\'') {
            QString value;
            ++m_pos;
            for (;;) {
                if (m_pos >= n)
                    error(u"unterminated quoted text"_s);
                const QChar q = m_text.at(m_pos++);
                if (q == u'\'') {
                    if (m_pos < n && m_text.at(m_pos) == u'\'') {
                        value += u'\'';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                value += q;
            }
            m_token.type = Token::Type::Text;
            m_token.text = value;
            return;
        }
        // Everything up to the next ']' is the name, blanks included, so [Button Name] gives
        // "Button Name".
        if (c == u'[') {
            const qsizetype close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0)
                error(u"unterminated [name]"_s);
            m_token.type = Token::Type::Name;
            m_token.bracketed = true;
            m_token.text = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            return;
        }
        // A minus or a dot starts a number only when a digit follows it, so "-5" and ".5" are
        // numbers while a lone "-" throws. The run takes only digits and dots: "12" becomes qint64
        // 12, "1.5" fails as an integer and becomes double 1.5, and "1.2.3" fails both and throws.
        if (c.isDigit() || ((c == u'-' || c == u'.') && m_pos + 1 < n && (m_text.at(m_pos + 1).isDigit()))) {
            qsizetype end = m_pos + 1;
            while (end < n && (m_text.at(end).isDigit() || m_text.at(end) == u'.'))
                ++end;
            const QString digits = m_text.mid(m_pos, end - m_pos);
            bool ok = false;
            const qint64 whole = digits.toLongLong(&ok);
            if (ok) {
                m_token.number = whole;
            } else {
                const double real = digits.toDouble(&ok);
                if (!ok)
                    error(u"bad number '%1'"_s.arg(digits));
                m_token.number = real;
            }
            m_token.type = Token::Type::Number;
            m_pos = end;
            return;
        }
        // Identifiers start with a letter or '_' and go on with letters, digits or '_'. Keywords
        // are told apart later by isKeyword, not here.
        if (c.isLetter() || c == u'_') {
            qsizetype end = m_pos + 1;
            while (end < n && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == u'_'))
                ++end;
            m_token.type = Token::Type::Name;
            m_token.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
            return;
        }
        error(u"unexpected character '%1'"_s.arg(c));
    }

    // Left-associative loop. Because and binds tighter than or, "a=1 or b=2 and c=3" groups as a=1
    // or (b=2 and c=3).
    Node parseOr(int depth)
    {
        Node left = parseAnd(depth);
        while (isKeyword(u"or")) {
            advance();
            Node right = parseAnd(depth);
            left = combine(Node::Kind::Or, std::move(left), std::move(right));
        }
        return left;
    }

    Node parseAnd(int depth)
    {
        Node left = parseNot(depth);
        while (isKeyword(u"and")) {
            advance();
            Node right = parseNot(depth);
            left = combine(Node::Kind::And, std::move(left), std::move(right));
        }
        return left;
    }

    // A left node of the same kind gets the right node appended instead of being nested, so "a or
    // b or c" becomes one Or with three children. A parenthesised (a or b) followed by "or c"
    // flattens the same way.
    static Node combine(Node::Kind kind, Node left, Node right)
    {
        if (left.kind == kind) {
            left.children.append(std::move(right));
            return left;
        }
        Node node;
        node.kind = kind;
        node.children = {std::move(left), std::move(right)};
        return node;
    }

    // A not applies only to the next not or comparison, so "not a = 1 and b = 2" negates only a =
    // 1.
    Node parseNot(int depth)
    {
        if (isKeyword(u"not")) {
            if (depth > kMaxDepth)
                error(u"expression nested too deeply"_s);
            advance();
            Node node;
            node.kind = Node::Kind::Not;
            node.children.append(parseNot(depth + 1));
            return node;
        }
        return parseComparison(depth);
    }

    Node parseComparison(int depth)
    {
        // A parenthesised group returns its inner node directly, and no node is made for the
        // parentheses.
        if (m_token.type == Token::Type::LParen) {
            if (depth > kMaxDepth)
                error(u"expression nested too deeply"_s);
            advance();
            Node inner = parseOr(depth + 1);
            if (m_token.type != Token::Type::RParen)
                error(u"')' expected, found %1"_s.arg(tokenText()));
            advance();
            return inner;
        }
        Node left = parseOperand();
        // Only one comparison is taken per operand: in "a = b = c" the second '=' is left over and
        // parseAll rejects it. An operand with no operator after it, such as a bare field or True,
        // is returned alone.
        if (m_token.type == Token::Type::Op) {
            Node node;
            node.kind = Node::Kind::Compare;
            const QString op = m_token.text;
            // The lexer produces only =, <>, <, >, <= and >=, so the final branch stands for ">=".
            node.op = op == u"="_s    ? Node::Op::Equal
                      : op == u"<>"_s ? Node::Op::NotEqual
                      : op == u"<"_s  ? Node::Op::Less
                      : op == u">"_s  ? Node::Op::Greater
                      : op == u"<="_s ? Node::Op::LessEqual
                                      : Node::Op::GreaterEqual;
            advance();
            node.children = {std::move(left), parseOperand()};
            return node;
        }
        if (isKeyword(u"like")) {
            advance();
            Node node;
            node.kind = Node::Kind::Like;
            node.children = {std::move(left), parseOperand()};
            return node;
        }
        return left;
    }

    // True and False become bool literals. The four keywords are refused as operands, so "a = and"
    // fails at once, and any other token, such as '(' or an operator, throws "operand expected".
    Node parseOperand()
    {
        Node node;
        switch (m_token.type) {
        case Token::Type::Text:
            node.kind = Node::Kind::Literal;
            node.value = m_token.text;
            node.quoted = true;
            break;
        case Token::Type::Number:
            node.kind = Node::Kind::Literal;
            node.value = m_token.number;
            break;
        case Token::Type::Name:
            if (isKeyword(u"true") || isKeyword(u"false")) {
                node.kind = Node::Kind::Literal;
                node.value = isKeyword(u"true");
            } else if (isKeyword(u"and") || isKeyword(u"or") || isKeyword(u"not") || isKeyword(u"like")) {
                error(u"operand expected, found '%1'"_s.arg(m_token.text));
            } else {
                node.kind = Node::Kind::Field;
                node.name = m_token.text;
            }
            break;
        default:
            error(u"operand expected, found %1"_s.arg(tokenText()));
        }
        advance();
        return node;
    }

    // This is a reference, so the text must outlive the parser, as it does inside parse().
    const QString &m_text;
    qsizetype m_pos = 0;
    Token m_token;
};

// The walk is depth-first and keeps the first spelling of each name. Names compare without case,
// so "A = 1 or a = 2" yields just "A".
void collectFields(const FilterExpression::Node &node, QStringList &names)
{
    if (node.kind == FilterExpression::Node::Kind::Field && !names.contains(node.name, Qt::CaseInsensitive))
        names.append(node.name);
    for (const auto &child : node.children)
        collectFields(child, names);
}

} // namespace

// The lookup and the insert each take the lock, but parsing runs outside it. Two threads parsing
// the same new text both parse it, and the later insert replaces the earlier, equal result. A text
// that throws is never cached, so it is parsed again on every call. Keys are the exact text, so
// "a=1" and "a = 1" are separate entries.
std::shared_ptr<const FilterExpression> FilterExpression::parse(const QString &text)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const FilterExpression>> cache;
    {
        QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(text); it != cache.cend())
            return *it;
    }
    std::shared_ptr<FilterExpression> expression(new FilterExpression);
    expression->m_text = text;
    // Blank or whitespace-only text becomes the literal True instead of throwing at the end of the
    // text.
    if (!text.trimmed().isEmpty()) {
        Parser parser(text);
        expression->m_root = parser.parseAll();
    } else {
        expression->m_root.kind = Node::Kind::Literal;
        expression->m_root.value = true;
    }
    QMutexLocker lock(&mutex);
    // Emptying the cache leaves any expression already returned alive through its shared_ptr.
    if (cache.size() >= kCacheLimit)
        cache.clear();
    cache.insert(text, expression);
    return expression;
}

QStringList FilterExpression::fieldNames() const
{
    QStringList names;
    collectFields(m_root, names);
    return names;
}

QString FilterExpression::quote(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'\'', u"''"_s);
    return u'\'' + quoted + u'\'';
}
