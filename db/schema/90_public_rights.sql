-- What no application session may do, whatever SQL it runs: signal or end other sessions,
-- administer the server, pass messages to other sessions through orafce's pipes and alerts,
-- or reach files through orafce's utl_file. EXECUTE goes from PUBLIC; the superuser keeps it.
DO $$
DECLARE
    v_funcao regprocedure;
BEGIN
    FOR v_funcao IN
        SELECT p.oid::regprocedure
          FROM pg_proc p
         WHERE p.pronamespace = 'pg_catalog'::regnamespace
           AND (p.proname IN ('pg_terminate_backend', 'pg_cancel_backend', 'pg_notify',
                              'pg_replication_slot_advance', 'pg_drop_replication_slot',
                              'pg_rotate_logfile_old', 'pg_read_file_old')
                OR p.proname LIKE 'pg\_create\_%replication\_slot'
                OR p.proname LIKE 'pg\_copy\_%replication\_slot'
                OR p.proname LIKE 'pg\_logical\_slot\_%'
                OR p.proname LIKE 'binary\_upgrade\_%')
    LOOP
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', v_funcao);
    END LOOP;
END
$$;

REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA dbms_pipe, dbms_alert, utl_file FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA dbms_pipe, dbms_alert, utl_file FROM PUBLIC;
REVOKE USAGE ON SCHEMA dbms_pipe, dbms_alert, utl_file FROM PUBLIC;
