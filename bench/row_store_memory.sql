create table LABELS (
  NR_ZLEC varchar(20),
  NR_PACZKI integer,
  ILE_ETYK integer,
  ILOSC numeric(15,3),
  INDEKS varchar(30),
  NAZWA varchar(100),
  NAZWA_ROS varchar(100),
  SKLAD_1 varchar(200),
  SKLAD_1R varchar(200),
  KOD_EAN char(13),
  WAGA numeric(9,3),
  DATA_PROD date,
  DATA_WAZN date,
  CZAS_WYDR timestamp,
  UWAGI varchar(250)
);
set term ^;
execute block as
declare i integer = 0;
begin
  while (i < 200000) do begin
    i = i + 1;
    insert into LABELS values (
      'ZL/2024/' || lpad(:i / 100, 6, '0'), :i / 20, mod(:i, 4), :i * 1.125,
      'IDX-' || lpad(mod(:i, 5000), 7, '0'),
      'Spodnie robocze ogrodniczki rozmiar ' || mod(:i, 60),
      'Rabochie bryuki kombinezon razmer ' || mod(:i, 60),
      'Sklad: 65% poliester, 35% bawelna; gramatura 245 g/m2, partia ' || :i,
      'Sostav: 65% poliester, 35% khlopok; plotnost 245 g/m2, partiya ' || :i,
      lpad(:i, 13, '5'), mod(:i, 1000) * 0.125,
      dateadd(mod(:i, 365) day to date '2024-01-01'), dateadd(mod(:i, 365) + 730 day to date '2024-01-01'),
      timestamp '2024-06-01 08:00:00',
      iif(mod(:i, 5) = 0, 'Pakowac osobno', null));
  end
end^
set term ;^
commit;
