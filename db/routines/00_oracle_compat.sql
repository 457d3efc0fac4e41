-- Oracle's implicit conversions and null-tolerant concatenation, for the SQL the library writes
-- in Oracle's dialect (platform/db/oracle_sql translates the syntax; this schema gives the
-- semantics the syntax cannot). Every session puts mavren_compat ahead of pg_catalog in its
-- search_path (platform/db/oracle_sql/session_settings.cpp), so that:
--   * 'a' || NULL is 'a', as in Oracle (PostgreSQL gives NULL);
--   * numbers and dates meet text where Oracle converts them implicitly: UPPER/LOWER of a number
--     or date, number or date LIKE text, number or date || text;
--   * a date plus or minus a number of days.
-- Numbers and dates become text under the session's NLS settings, custom settings that
-- mavren.set_nls_parameters() sets: mavren.nls_numeric_characters (default ',.', decimal comma)
-- and mavren.nls_date_format (default 'DD/MM/YYYY').

SET client_min_messages = warning;
CREATE SCHEMA IF NOT EXISTS mavren_compat;
GRANT USAGE ON SCHEMA mavren_compat TO PUBLIC;

-- A number as Oracle's TO_CHAR(n) writes it: no trailing zeros, no leading zero before the
-- decimal separator (0.5 is ',5'), the session's decimal separator.
CREATE OR REPLACE FUNCTION mavren_compat.oracle_text(n numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN pg_catalog.replace(
    pg_catalog.regexp_replace(pg_catalog.trim_scale(n)::text, '^(-?)0\.', '\1.'),
    '.',
    pg_catalog.substr(COALESCE(NULLIF(pg_catalog.current_setting('mavren.nls_numeric_characters', true), ''), ',.'), 1, 1));

CREATE OR REPLACE FUNCTION mavren_compat.oracle_text(d timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN pg_catalog.to_char(d, COALESCE(NULLIF(pg_catalog.current_setting('mavren.nls_date_format', true), ''), 'DD/MM/YYYY'));

-- UPPER / LOWER over numbers and dates (Oracle converts to text first).
CREATE OR REPLACE FUNCTION mavren_compat.upper(n numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN mavren_compat.oracle_text(n);
CREATE OR REPLACE FUNCTION mavren_compat.lower(n numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN mavren_compat.oracle_text(n);
CREATE OR REPLACE FUNCTION mavren_compat.upper(d timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN pg_catalog.upper(mavren_compat.oracle_text(d));
CREATE OR REPLACE FUNCTION mavren_compat.lower(d timestamp) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN pg_catalog.lower(mavren_compat.oracle_text(d));

-- number / date LIKE text, NOT LIKE.
CREATE OR REPLACE FUNCTION mavren_compat.like_text(n numeric, pattern text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE RETURN pg_catalog.textlike(mavren_compat.oracle_text(n), pattern);
CREATE OR REPLACE FUNCTION mavren_compat.not_like_text(n numeric, pattern text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE RETURN pg_catalog.textnlike(mavren_compat.oracle_text(n), pattern);
CREATE OR REPLACE FUNCTION mavren_compat.like_text(d timestamp, pattern text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE RETURN pg_catalog.textlike(mavren_compat.oracle_text(d), pattern);
CREATE OR REPLACE FUNCTION mavren_compat.not_like_text(d timestamp, pattern text) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE RETURN pg_catalog.textnlike(mavren_compat.oracle_text(d), pattern);

DROP OPERATOR IF EXISTS mavren_compat.~~ (numeric, text);
CREATE OPERATOR mavren_compat.~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = mavren_compat.like_text);
DROP OPERATOR IF EXISTS mavren_compat.!~~ (numeric, text);
CREATE OPERATOR mavren_compat.!~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = mavren_compat.not_like_text);
DROP OPERATOR IF EXISTS mavren_compat.~~ (timestamp, text);
CREATE OPERATOR mavren_compat.~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = mavren_compat.like_text);
DROP OPERATOR IF EXISTS mavren_compat.!~~ (timestamp, text);
CREATE OPERATOR mavren_compat.!~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = mavren_compat.not_like_text);

-- Null-tolerant concatenation: NULL counts as the empty text, and NULL || NULL stays NULL.
-- The functions call pg_catalog.textcat: || inside them would call themselves.
CREATE OR REPLACE FUNCTION mavren_compat.concat_text(a text, b text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN a IS NULL THEN b WHEN b IS NULL THEN a ELSE pg_catalog.textcat(a, b) END;
-- Any other type beside text: numbers and dates as Oracle writes them, the rest by their text
-- form. (PostgreSQL's own anynonarray || text is strict: NULL in, NULL out.) One polymorphic
-- pair rather than one operator per type, which would make 'a' || 1 ambiguous.
CREATE OR REPLACE FUNCTION mavren_compat.any_text(a anynonarray) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT CASE
    WHEN a IS NULL THEN NULL
    WHEN pg_catalog.pg_typeof(a) IN ('numeric'::regtype, 'integer'::regtype, 'bigint'::regtype,
                                     'smallint'::regtype, 'double precision'::regtype, 'real'::regtype)
        THEN mavren_compat.oracle_text(a::text::numeric)
    WHEN pg_catalog.pg_typeof(a) IN ('timestamp without time zone'::regtype, 'date'::regtype,
                                     'timestamp with time zone'::regtype)
        THEN mavren_compat.oracle_text(a::text::timestamp)
    ELSE a::text
END
$$;
CREATE OR REPLACE FUNCTION mavren_compat.concat_any(a anynonarray, b text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS 'SELECT mavren_compat.concat_text(mavren_compat.any_text(a), b)';
CREATE OR REPLACE FUNCTION mavren_compat.concat_any(a text, b anynonarray) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS 'SELECT mavren_compat.concat_text(a, mavren_compat.any_text(b))';

DROP OPERATOR IF EXISTS mavren_compat.|| (text, text);
CREATE OPERATOR mavren_compat.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = mavren_compat.concat_text);
DROP OPERATOR IF EXISTS mavren_compat.|| (anynonarray, text);
CREATE OPERATOR mavren_compat.|| (LEFTARG = anynonarray, RIGHTARG = text, FUNCTION = mavren_compat.concat_any);
DROP OPERATOR IF EXISTS mavren_compat.|| (text, anynonarray);
CREATE OPERATOR mavren_compat.|| (LEFTARG = text, RIGHTARG = anynonarray, FUNCTION = mavren_compat.concat_any);

-- A date plus or minus a number of days (SYSDATE - 1); PostgreSQL has no timestamp +/- number.
CREATE OR REPLACE FUNCTION mavren_compat.add_days(d timestamp, days numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN d + days * interval '1 day';
CREATE OR REPLACE FUNCTION mavren_compat.subtract_days(d timestamp, days numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN d - days * interval '1 day';
DROP OPERATOR IF EXISTS mavren_compat.+ (timestamp, numeric);
CREATE OPERATOR mavren_compat.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = mavren_compat.add_days);
DROP OPERATOR IF EXISTS mavren_compat.- (timestamp, numeric);
CREATE OPERATOR mavren_compat.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = mavren_compat.subtract_days);
