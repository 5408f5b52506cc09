UPDATE ETYK_ZLEC SET NAZWA_ROS = 'Жёлтая лодка', SKLAD_1R = 'Хлопок 100%',
  SKLAD_1U = 'Бавовна 100%' WHERE NR_PACZKI = 42 AND LP = 1;
UPDATE ETYK_ZLEC SET NAZWA_ROS = 'Полотенце банное', SKLAD_1R = 'Лён 55%, хлопок 45%',
  SKLAD_1U = 'Льон 55%, бавовна 45%' WHERE NR_PACZKI = 42 AND LP = 2;
COMMIT;
