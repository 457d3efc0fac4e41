-- NVL over two texts of different string types. orafce's NVL takes two arguments of one type
-- (anyelement), so Oracle's NVL(varchar_column, varchar_column || ' ' || other) finds no function:
-- the concatenation is text, the column varchar. Oracle converts implicitly; this overload does
-- the same for every string pair (both arguments are taken as text).
CREATE OR REPLACE FUNCTION oracle.nvl(text, text)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT coalesce($1, $2) $$;
