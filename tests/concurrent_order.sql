-- An order of 1000 rows, 900 of them with labels, with three recoded columns
-- of Windows-1251 bytes whose texts and lengths change from row to row: the
-- order that runs at once share (tests/app/concurrent_runs_test.cpp,
-- tests/wine_gds32/run_concurrent_windows_jobs).
CREATE TABLE ZAMOWIENIE (NR INTEGER, NAZWA VARCHAR(20), NAZWA_1R VARCHAR(40),
  NAZWA_1U VARCHAR(40), OPIS_ROS VARCHAR(60), ILE_ETYK INTEGER);
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 0;
BEGIN WHILE (I < 1000) DO BEGIN I = I + 1;
  INSERT INTO ZAMOWIENIE VALUES (:I, 'pozycja ' || :I,
    RPAD(ASCII_CHAR(192 + MOD(:I, 32)), 1 + MOD(:I, 25), ASCII_CHAR(224 + MOD(:I, 32))) || :I,
    RPAD(ASCII_CHAR(170), 1 + MOD(:I * 7, 30), ASCII_CHAR(186 + MOD(:I, 6))),
    RPAD(ASCII_CHAR(200 + MOD(:I, 50)), 1 + MOD(:I * 13, 55), ASCII_CHAR(201)),
    MOD(:I, 10));
END END^
SET TERM ; ^
COMMIT;
